#!/usr/bin/env bash
# A long unattended run, compressed: the window watching N numbers that
# presence-sim flips every second, with a refresh time of 1 s, for M minutes.
# The watch starts as it does at login (--autostart with 启动后自动开始查询
# on, so no click and no notice window), in a folder of its own. Every 30 s it
# prints the program's resident memory, its open file descriptors and the
# event-log and history bytes written so far; at the end, the first and last
# figures after the first minutes.
#
#   bench/long_run.sh <build-dir> [numbers] [minutes]
#
# Run it inside scripts/in-loopback-namespace.sh (the program's pages are
# outside ones).
set -euo pipefail
build=$(realpath "$1") numbers=${2:-1000} minutes=${3:-30}
program="$build/umbrascope" sim="$build/presence-sim"
work=$(mktemp -d "${TMPDIR:-/tmp}"/umbrascope-long-XXXXXX)
xvfb_pid="" sim_pid="" program_pid=""
cleanup() {
  for pid in "$program_pid" "$sim_pid" "$xvfb_pid"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/umbrascope" "$work/folder"
printf '[startup]\nwatch=true\n' >"$XDG_CONFIG_HOME/umbrascope/preferences.ini"

"$sim" --flip-seconds 1 >"$work/sim.out" 2>/dev/null &
sim_pid=$!
for _ in $(seq 100); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
endpoint=$(head -n 1 "$work/sim.out")
list=$(seq -s, 100001 $((100000 + numbers)))
printf '[\xC5\xE4\xD6\xC3\xB2\xCE\xCA\xFD]\r\nQQ\xBA\xC5\xC2\xEB=%s\r\n\xCB\xA2\xD0\xC2\xCA\xB1\xBC\xE4=1\r\n\xB2\xE9\xD1\xAF\xB5\xD8\xD6\xB7=%s\r\n' \
  "$list" "$endpoint" >"$work/folder/Config.ini"

"$program" --autostart --folder "$work/folder" >"$work/program.log" 2>&1 &
program_pid=$!
echo "minute  rss_MB  fds  history_MB  history_files"
samples="$work/samples"
: >"$samples"
for i in $(seq $((minutes * 2))); do
  sleep 30
  kill -0 "$program_pid" 2>/dev/null || { echo "the program ended early:"; tail "$work/program.log"; exit 1; }
  rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$program_pid/status")
  fds=$(ls "/proc/$program_pid/fd" | wc -l)
  history=$(du -sm --apparent-size "$work/folder" | cut -f1)
  files=$(find "$work/folder" -name '*.txt' | wc -l)
  line=$(printf '%6.1f  %6s  %3s  %10s  %13s' "$(awk -v i="$i" 'BEGIN { print i / 2 }')" "$rss" "$fds" "$history" "$files")
  echo "$line"
  echo "$line" >>"$samples"
done
# After the first five minutes, a window that does not grow keeps its figures.
awk 'NR == 10 {r0 = $2; f0 = $3} END {printf "from minute 5 to %s: resident %s -> %s MB, descriptors %s -> %s\n", $1, r0, $2, f0, $3}' "$samples"
