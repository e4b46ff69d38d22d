#!/usr/bin/env bash
# The history view open beside a watch of 10,000 numbers, as a user leaves
# it: the real program on a virtual display against presence-sim on loopback
# (states flipping every 10 s), refresh time 3 s, every number with fourteen
# days of history already. After the first scan the view is opened the way
# a user does it, from a listed number's context menu (历史记录…); then for
# SECONDS (60 by default) a window-manager ping (_NET_WM_PING) goes to the
# main window every 10 ms. Meanwhile presence-sim is asked for every
# number's state in the middle of each of its stretches.
#
# Prints how long the view took to come up with the number chosen, the ping
# figures (count, median, 99th percentile, max, and whether every one was
# answered within 100 ms), and whether the watch wrote every change: each
# number's new lines start with the watch's first state and then alternate
# online and offline, and at each moment presence-sim was asked, the state
# the file had reached is the one presence-sim gave. Exits 0 when both hold.
#
#   bench/history_view_watch.sh <build-dir> [seconds] [without-view]
#
# With "without-view" the view is never opened: the same watch and pings
# alone, to tell what the view adds from what the machine and the watch
# cost.
# Run it inside scripts/in-loopback-namespace.sh. Needs Xvfb, xdotool and
# curl; the targets umbrascope, presence-sim, umbrascope_wm_ping and
# umbrascope_screen_grab. Keeps a screenshot of the view in
# $ARTIFACTS ($TMPDIR/umbrascope-history-view-watch by default, /tmp without
# TMPDIR).
set -euo pipefail

build=$(realpath "$1") seconds=${2:-60} with_view=yes
[ "${3:-}" = without-view ] && with_view=no
here=$(dirname "$(realpath "$0")")
program="$build/umbrascope" sim="$build/presence-sim"
ping_tool="$build/tests/ui/umbrascope_wm_ping" grab="$build/tests/ui/umbrascope_screen_grab"
for f in "$program" "$sim" "$ping_tool" "$grab"; do
  [ -x "$f" ] || { echo "missing: $f (build umbrascope presence-sim umbrascope_wm_ping umbrascope_screen_grab)" >&2; exit 2; }
done
command -v curl >/dev/null || { echo "curl is not installed" >&2; exit 2; }
artifacts=${ARTIFACTS:-${TMPDIR:-/tmp}/umbrascope-history-view-watch}
source "$here/../tests/ui/e2e/x_session.sh"

first=100001 count=10000 flip=10 refresh=3
last=$((first + count - 1))
sampler_pid=""
trap '[ -n "$sampler_pid" ] && kill "$sampler_pid" 2>/dev/null; cleanup' EXIT

start_display
# No session bus: notifications are not what is measured here.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

# presence-sim's stretches start when it does; the moment is taken just
# before, so the middle of a stretch is known to within its start-up.
sim_started=$(date +%s.%N)
start_sim --flip-seconds "$flip"

# Fourteen days of history for each number, in five patterns so that the
# numbers differ. (The x keeps the last line's end through $(...).)
declare -a pattern lines_before
for shift_by in 0 1 2 3 4; do
  text=$("$here/../scripts/sample-history.sh" 14 "$shift_by"; echo x)
  pattern[shift_by]=${text%x}
  lines_before[shift_by]=$(printf '%s' "${pattern[shift_by]}" | wc -l)
done
for number in $(seq "$first" "$last"); do
  printf '%s' "${pattern[number % 5]}" >"$work/$number.txt"
done
write_settings "$(seq -s, "$first" "$last")" "$refresh"

# Every number's state from presence-sim, in the middle of each stretch
# (at 6.5 s of 10: past the scans that see the stretch's flip, before the
# next flip), into $work/samples/<epoch seconds when asked>.
mkdir "$work/samples"
query="$endpoint/getonline?Type=1&$(seq -s: "$first" "$last"):"
sample_states() {
  while :; do
    local wait
    wait=$(awk -v s="$sim_started" -v now="$(date +%s.%N)" -v f="$flip" \
      'BEGIN { o = (now - s) % f; w = 0.65 * f - o; if (w < 0) w += f; printf "%.3f", w }')
    sleep "$wait"
    local asked
    asked=$(date +%s)
    curl -s --max-time 5 "$query" >"$work/samples/.$asked" && mv "$work/samples/.$asked" "$work/samples/$asked"
  done
}

start_program
query_and_thank
wait_for 60 bash -c "[ \$(wc -l <'$work/$last.txt') -gt ${lines_before[last % 5]} ]" ||
  fail "the first scan wrote no line for $last"
sample_states &
sampler_pid=$!
sleep 1

# The view from the context menu of the line under the pointer in the
# online list (the other list when that one is empty).
view_title='历史记录 - 1[0-9]*'
shown=""
if [ "$with_view" = yes ]; then
  for list_x in 52 184; do
    click_in "$(main)" "$list_x" 188 3
    sleep 0.5
    asked=$(date +%s.%N)
    xdotool key Down Return
    if wait_for 30 has_window "$view_title"; then
      shown=$(date +%s.%N)
      break
    fi
  done
  [ -n "$shown" ] || fail "the history view did not come up with a number chosen"
  view=$(window_named "$view_title")
  echo "history view up with $(xdotool getwindowname "$view" | sed 's/.* - //') chosen after" \
    "$(awk -v a="$asked" -v b="$shown" 'BEGIN { printf "%.1f", b - a }') s (looked for every 0.1 s)"
  "$grab" "$artifacts/history-view-watch.png" "$view" && echo "screenshot: $artifacts/history-view-watch.png"
else
  echo "without the history view"
  shown=$(date +%s.%N)
  view_title=""
fi

pinged=$(date +%s.%N)
"$ping_tool" "$(main)" 10 $((seconds * 1000)) 100 >"$work/ping.out" || true
sleep $((flip - 3))  # the stretch under way is sampled too
kill "$sampler_pid" 2>/dev/null || true
wait "$sampler_pid" 2>/dev/null || true
sampler_pid=""
"$ping_tool" --close "$(main)"
expect_program_ends 30

echo "ping every 10 ms for $seconds s:"
grep -v '^late:' "$work/ping.out" || true
echo "late answers: $(grep -c '^late:' "$work/ping.out" || true)"
# When they came: the scans after presence-sim's flips start at 0 s of a
# stretch, the view reads the folder again every 60 s from when it opened.
awk -v p="$pinged" -v s="$sim_started" -v f="$flip" -v v="$shown" -v since="${view_title:+the view came up}" '/^late:/ {
  t = p + $5 / 1000
  printf "  %s, %.1f s into a stretch, %.1f s after %s\n", $0, (t - s) % f, t - v, since ? since : "the pings began"
}' "$work/ping.out"
pings_ok=no
grep -q 'unanswered 0 over 100 ms 0;' "$work/ping.out" && pings_ok=yes
echo "all answered within 100 ms: $pings_ok"

# The new lines of every file against the samples: GBK texts 在线! and 离线
# (the watch's first state), 上线了!!! and 隐身中! (changes). The faults are
# shown in UTF-8.
cd "$work"
samples=$(ls samples)
files=()
for number in $(seq "$first" "$last"); do files+=("$number.txt"); done
history_status=0
awk -v first="$first" -v before="${lines_before[*]}" -v samples="$samples" '
  function fault(text) { if (++faults <= 10) print "fault: " text }
  function epoch(date, time,   d, t) {
    split(date, d, "/"); split(time, t, ":")
    return mktime(d[1] " " d[2] " " d[3] " " t[1] " " t[2] " " t[3])
  }
  BEGIN {
    split(before, lines, " ")
    sampleCount = split(samples, at, "\n")
    for (s = 1; s <= sampleCount; ++s) {
      file = "samples/" at[s]
      getline body < file
      close(file)
      entries = split(body, entry, ";")
      for (e = 1; e <= entries; ++e) {
        if (match(entry[e], /^online\[[0-9]+\]=[01]$/)) {
          i = substr(entry[e], 8, index(entry[e], "]") - 8)
          state[s, i] = substr(entry[e], length(entry[e]), 1)
        }
      }
    }
  }
  FNR == 1 {
    if (NR > 1) finish()
    number = substr(FILENAME, 1, length(FILENAME) - 4)
    skip = lines[number % 5 + 1]
    n = 0
  }
  FNR > skip {
    sub(/\r$/, "")
    split($0, part, "-----")
    text = part[2]
    if (text == "\324\332\317\337!") { online = "1"; firstState = 1 }
    else if (text == "\300\353\317\337") { online = "0"; firstState = 1 }
    else if (text == "\311\317\317\337\301\313!!!") { online = "1"; firstState = 0 }
    else if (text == "\322\376\311\355\326\320!") { online = "0"; firstState = 0 }
    else { fault(FILENAME ": not a change: " $0); next }
    split(part[1], when, " ")
    ++n
    stamp[n] = epoch(when[1], when[2])
    code[n] = online
    if ((n == 1) != firstState) fault(FILENAME ": " (n == 1 ? "no first state: " : "a first state again: ") $0)
    if (n > 1 && code[n] == code[n - 1]) fault(FILENAME ": the same state twice, a change missing: " $0)
    ++newLines
  }
  function finish(   s, k, reached) {
    ++numbers
    if (n == 0) { fault(number ".txt: no new line"); return }
    for (s = 1; s <= sampleCount; ++s) {
      reached = ""
      for (k = 1; k <= n && stamp[k] <= at[s] + 0; ++k) reached = code[k]
      if (reached == "") continue
      ++compared
      if (reached != state[s, number - first]) fault(number ".txt: " (reached == "1" ? "online" : "offline") " at " at[s] ", presence-sim said otherwise")
    }
  }
  END {
    finish()
    printf "history: %d files, %d new lines; %d samples of presence-sim, %d states compared; %d faults\n",
           numbers, newLines, sampleCount, compared, faults
    exit faults > 0
  }' "${files[@]}" | iconv -f GBK -t UTF-8 -c || history_status=$?
[ "$pings_ok" = yes ] && [ "$history_status" -eq 0 ] && echo "PASS" || { echo "FAIL"; exit 1; }
