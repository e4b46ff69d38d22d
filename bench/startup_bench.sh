#!/usr/bin/env bash
# Start-up against its floor: the time from exec until the main window is
# mapped, for the program and for a minimal window holding one browser,
# taken turn about on a virtual display of its own; the medians, their
# ratio, and the memory (PSS) of each one's whole process tree once started.
#
#   bench/startup_bench.sh <build-dir> [runs]
#
# Run it inside scripts/in-loopback-namespace.sh, as the program's pages are
# outside ones.
set -euo pipefail
build=$(realpath "$1") runs=${2:-7}
map_time="$build/bench/startup/window_map_time"
floor="$build/bench/startup/minimal_webengine_window"
program="$build/umbrascope"
for f in "$map_time" "$floor" "$program"; do
  [ -x "$f" ] || { echo "missing: $f (build the targets window_map_time, minimal_webengine_window, umbrascope)" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}"/umbrascope-startup-XXXXXX)
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"

# The program starts in a folder of its own, with a settings file.
mkdir -p "$work/program"
printf '[\xC5\xE4\xD6\xC3\xB2\xCE\xCA\xFD]\r\nQQ\xBA\xC5\xC2\xEB=10001\r\n\xCB\xA2\xD0\xC2\xCA\xB1\xBC\xE4=30\r\n' >"$work/program/Config.ini"

: >"$work/program.txt"
: >"$work/floor.txt"
for i in $(seq "$runs"); do
  (cd "$work/program" && "$map_time" 3000 VE2013QQUmbrascope6.9 "$program") >>"$work/program.txt" 2>/dev/null
  "$map_time" 3000 minimal-webengine-window "$floor" >>"$work/floor.txt" 2>/dev/null
done
median() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" "$2" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
p_ms=$(median mapped_ms "$work/program.txt") f_ms=$(median mapped_ms "$work/floor.txt")
p_pss=$(median pss_MiB "$work/program.txt") f_pss=$(median pss_MiB "$work/floor.txt")
p_n=$(median processes "$work/program.txt") f_n=$(median processes "$work/floor.txt")
echo "runs: $runs each, medians"
echo "program: mapped after $p_ms ms, $p_pss MiB PSS over $p_n processes"
echo "floor:   mapped after $f_ms ms, $f_pss MiB PSS over $f_n processes"
awk -v p="$p_ms" -v f="$f_ms" 'BEGIN { printf "x_floor %.2f\n", p / f }'
