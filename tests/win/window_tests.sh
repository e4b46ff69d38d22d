#!/usr/bin/env bash
# Runs one suite of window_tests.exe under Wine against umbrascope.exe, on a
# virtual display of its own with a window manager where one is installed:
#
#   window_tests.sh <window_tests.exe> <umbrascope.exe> <linux build folder> <suite>
#
# The suite WatchWindow also gets presence-sim (from the Linux build), and
# the history files its first test leaves are compared with the Linux
# umbrascope-watch's for the same numbers, byte for byte after the
# date-time. The Wine prefix is the build folder's, with a Wine server of
# this run's own. Exits 77 (skipped) where Wine or Xvfb is missing.
set -euo pipefail
tests_exe=$1 window_exe=$2 linux=${3:-} suite=$4
for tool in wine wineserver Xvfb; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ "$suite" = WatchWindow ] && { [ ! -x "$linux/presence-sim" ] || [ ! -x "$linux/umbrascope-watch" ]; }; then
  echo "SKIP: no Linux presence-sim and umbrascope-watch in '$linux'"
  exit 77
fi

build=$(cd "$(dirname "$window_exe")" && pwd)
export WINEPREFIX=$build/wineprefix-window
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/umbrascope-window-XXXXXX")
pids=()
cleanup() {
  wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($suite): $*" >&2
  exit 1
}
wait_for() {
  local tenths=$(($1 * 10))
  shift
  for _ in $(seq "$tenths"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# The prefix is made once for the build folder, one caller at a time.
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  (
    flock 9
    [ -d "$WINEPREFIX/drive_c" ] || wineboot -i </dev/null >/dev/null 2>&1
  ) 9>"$WINEPREFIX.lock"
fi

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
if command -v openbox >/dev/null; then
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
fi
wineserver -p

if [ "$suite" = WatchWindow ]; then
  # States that hold for an hour for the first test, whose files are
  # compared; states that flip every 3 s for the busy watch.
  "$linux/presence-sim" --port 0 --flip-seconds 3600 --seed 7 >"$work/sim.out" 2>"$work/sim.err" &
  pids+=($!)
  "$linux/presence-sim" --port 0 --flip-seconds 3 --seed 11 >"$work/busy-sim.out" 2>"$work/busy-sim.err" &
  pids+=($!)
  wait_for 10 test -s "$work/sim.out" || fail "presence-sim printed no address"
  wait_for 10 test -s "$work/busy-sim.out" || fail "presence-sim printed no address"
  export UMBRASCOPE_ENDPOINT UMBRASCOPE_BUSY_ENDPOINT
  UMBRASCOPE_ENDPOINT=$(head -n 1 "$work/sim.out")
  UMBRASCOPE_BUSY_ENDPOINT=$(head -n 1 "$work/busy-sim.out")
fi

export UMBRASCOPE_WORK=$work UMBRASCOPE_EXE=$window_exe
wine "$tests_exe" --gtest_filter="$suite.*" </dev/null || fail "window_tests.exe failed"

if [ "$suite" = WatchWindow ]; then
  # The history files of the window's watch: the Linux build's bytes after
  # the date-time, which is in the zh-CN form.
  mkdir "$work/linux"
  (cd "$work/linux" && "$linux/umbrascope-watch" --once --endpoint "$UMBRASCOPE_ENDPOINT" \
    --numbers 10001,10002,10003,10004,10005,10006 >/dev/null) || fail "the Linux watch failed"
  (cd "$work/linux" && ls -A | grep '\.txt$') >"$work/linux-files"
  (cd "$work/watch" && ls -A | grep '\.txt$') >"$work/window-files" || true
  diff "$work/linux-files" "$work/window-files" || fail "different history files"
  [ -s "$work/window-files" ] || fail "no history file written"
  while read -r file; do
    cmp <(sed 's/^[^-]*-----//' "$work/linux/$file") <(sed 's/^[^-]*-----//' "$work/watch/$file") ||
      fail "$file differs beyond the date-time"
    grep -qvE '^[0-9]{4}/[0-9]{1,2}/[0-9]{1,2}( [0-9]{1,2}:[0-9]{2}:[0-9]{2})?-----' "$work/watch/$file" &&
      fail "$file: a date-time not in the zh-CN form: $(head -n1 "$work/watch/$file")"
  done <"$work/window-files"
  echo "history files: as the Linux build's"
fi
