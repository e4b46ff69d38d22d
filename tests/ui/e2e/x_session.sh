# Shared by the end-to-end scripts: a virtual X display of their own,
# presence-sim, the program, and the ways a user's hands reach them. Source
# it, under `set -euo pipefail`, after setting `artifacts` and `grab` (the
# screen-grab tool, which start_program asks); it skips the
# test (exit 77) when Xvfb or xdotool is missing, makes `artifacts` and a
# scratch directory, `work`, removed at the end.

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
mkdir -p "$artifacts"
work=$(mktemp -d "${TMPDIR:-/tmp}"/umbrascope-e2e-XXXXXX)

# The window names the tools look for are Chinese ("设置", "提示"), and xdotool
# matches them only in a UTF-8 locale: a login that sets no LANG leaves the
# POSIX locale, where "设置" matches nothing. The tools get C.UTF-8; the
# program gets the caller's own locale (start_program), as a user starts it.
caller_lc_all_set=${LC_ALL+set} caller_lc_all=${LC_ALL-}
export LC_ALL=C.UTF-8

xvfb_pid="" sim_pid="" program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# No X call may hang the run: a display that stops answering fails the step
# that asked, with the program's log, instead of holding the run until the
# test's own time limit says nothing.
xdotool_program=$(command -v xdotool)
xdotool() { timeout 20 "$xdotool_program" "$@"; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exited with $?" >&2' ERR

fail() {
  echo "FAIL: $*" >&2
  [ -n "${grab:-}" ] && "$grab" "$artifacts/failure-screen.png" || true
  [ -f "$work/program.log" ] && tail -n 40 "$work/program.log" >&2
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# A virtual display of our own; Xvfb picks a free display number and tells
# it on fd 3.
start_display() {
  # -noreset: by default the server resets itself when its last client
  # leaves, and a program started in that moment (the next route of a run,
  # on a loaded machine) finds no display and aborts.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
}

# presence-sim with the options given; sets `endpoint`.
start_sim() {
  "$sim" "$@" >"$work/sim.out" 2>"$work/sim.err" &
  sim_pid=$!
  wait_for 10 test -s "$work/sim.out" || fail "presence-sim printed no address"
  endpoint=$(head -n 1 "$work/sim.out")
  echo "presence-sim at $endpoint"
}

# Config.ini in GBK: [配置参数] QQ号码=$1, 刷新时间=$2 and 查询地址=endpoint.
write_settings() {
  printf '[\xC5\xE4\xD6\xC3\xB2\xCE\xCA\xFD]\r\nQQ\xBA\xC5\xC2\xEB=%s\r\n\xCB\xA2\xD0\xC2\xCA\xB1\xBC\xE4=%s\r\n\xB2\xE9\xD1\xAF\xB5\xD8\xD6\xB7=%s\r\n' \
    "$1" "$2" "$endpoint" >"$work/Config.ini"
}

main_title="VE2013QQUmbrascope6.9"

# The program in the scratch directory, in the caller's locale; waits for its
# main window.
start_program() {
  (
    cd "$work"
    if [ -n "$caller_lc_all_set" ]; then export LC_ALL="$caller_lc_all"; else unset LC_ALL; fi
    # Qt takes a locale that is not UTF-8 for C.UTF-8 in any case; said
    # here, the window's names reach the X server as they do then.
    case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
      *UTF-8* | *utf8* | *UTF8* | *utf-8*) ;;
      *) export LC_ALL=C.UTF-8 ;;
    esac
    exec "$program"
  ) >"$work/program.log" 2>&1 &
  program_pid=$!
  local started=$SECONDS
  wait_for 60 has_window "$main_title" || fail "the main window did not come up"
  # The browsers set up their drawing once the window is first painted, and
  # the window may not take input meanwhile; the banner's page painted in
  # it says they are done.
  wait_for 60 banner_painted || fail "the banner's page never painted"
  echo "the program's window ready after $((SECONDS - started)) s"
}

# Whether the banner's cut-out at the top of the main window shows its page:
# more than the one flat colour of a browser that has drawn nothing.
banner_painted() {
  local id
  id=$(window_named "$main_title")
  [ -n "$id" ] && "$grab" --painted "$id" 20 20 400 60
}

# The id of the visible window whose whole name is $1; empty when there is
# none. Look it up right before each use: Qt may replace a window's X window
# while it sets up the browsers' drawing.
window_named() { (xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true) | head -n 1; }
has_window() { [ -n "$(window_named "$1")" ]; }

main() {
  local id
  id=$(window_named "$main_title")
  [ -n "$id" ] || fail "the main window went away"
  echo "$id"
}

# Clicks at x, y of a window's client area, with button $4 (1 left, the
# default; 3 right).
click_in() {
  # --sync: the pointer is there before the button goes down.
  xdotool mousemove --sync --window "$1" "$2" "$3"
  xdotool click "${4:-1}"
}

# Presses Return in the message box captioned $1.
answer_box() {
  wait_for 30 has_window "$1" || fail "no message box \"$1\""
  local box
  box=$(window_named "$1")
  # The box has the focus once --sync returns; the program takes the focus
  # change and the key in the order the display sends them.
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  wait_for 30 bash -c "! timeout 20 xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1" ||
    fail "message box \"$1\" did not close"
}

# Query, then "我已点击" in the notice window, then OK in its thank-you box.
query_and_thank() {
  click_in "$(main)" 68 263
  wait_for 30 has_window "设置" || fail "Query showed no notice window"
  click_in "$(window_named "设置")" 156 140
  answer_box "提示"
}

# Whether the program holds a connection to presence-sim: a scan is out.
scan_out() {
  local port=${endpoint##*:}
  [ -n "$(ss -Htn state established "( dport = :$port )" 2>/dev/null)" ]
}

# Waits up to $1 seconds for the program to end; fails unless it ended with 0.
expect_program_ends() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program did not end"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "exit code $status"
}
