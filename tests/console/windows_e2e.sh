#!/usr/bin/env bash
# The Windows console programs under Wine against the Linux presence-sim:
#
#   windows_e2e.sh <wine runner> <umbrascope-watch.exe> <umbrascope-history.exe> <linux build folder>
#
# - `umbrascope-watch.exe --once` lists the numbers, exits 0 and writes history
#   files whose bytes are the Linux build's, date-time aside, with the
#   date-time in the zh-CN form;
# - against a closed port it prints the "Socket Error # 10061" line and exits 1;
# - `umbrascope-history.exe --events` reads the files back as the Linux
#   build's umbrascope-history does.
# Exits 77 (skipped) when the Linux build has no presence-sim.
set -euo pipefail
wine_run=$1 watch_exe=$2 history_exe=$3 linux=${4:-}
if [ ! -x "$linux/presence-sim" ] || [ ! -x "$linux/umbrascope-watch" ] || [ ! -x "$linux/umbrascope-history" ]; then
  echo "no Linux presence-sim, umbrascope-watch and umbrascope-history in $linux" >&2
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/umbrascope-windows-e2e-XXXXXX")
sim_pid=
cleanup() {
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# States that hold for an hour: both runs see the same ones.
"$linux/presence-sim" --port 0 --flip-seconds 3600 --seed 7 >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/sim.out" ] && break
  sleep 0.1
done
endpoint=$(head -n1 "$work/sim.out")
[ -n "$endpoint" ] || fail "presence-sim printed no address"
numbers=10001,10002,10003,10004,10005,10006

mkdir "$work/linux" "$work/windows"
(cd "$work/linux" && "$linux/umbrascope-watch" --once --endpoint "$endpoint" --numbers "$numbers" >"$work/linux.out") ||
  fail "the Linux watch failed"
status=0
(cd "$work/windows" && "$wine_run" "$watch_exe" --once --endpoint "$endpoint" --numbers "$numbers" >"$work/windows.out") ||
  status=$?
[ "$status" -eq 0 ] || fail "umbrascope-watch.exe --once exited $status"

# The lists: the same lines.
diff <(grep -v -- '-----' "$work/linux.out") <(grep -v -- '-----' "$work/windows.out" | tr -d '\r') ||
  fail "the lists differ"
grep -q '10001' "$work/windows.out" || fail "the numbers are not listed"

# The history files: the same names, the same bytes after the date-time, and
# the date-time in the zh-CN form (yyyy/M/d H:mm:ss; Wine writes HH).
(cd "$work/linux" && ls -A) >"$work/linux-all"
(cd "$work/windows" && ls -A) >"$work/windows-all"
diff "$work/linux-all" "$work/windows-all" || fail "different files"
grep '\.txt$' "$work/linux-all" >"$work/linux-files" || true
grep '\.txt$' "$work/windows-all" >"$work/windows-files" || true
[ -s "$work/windows-files" ] || fail "no history file written"
# The watch record names its moments in seconds since the epoch, which the
# two runs, one after the other, do not share: the rest is the same.
cmp <(sed 's/[0-9]\{9,\}/T/g' "$work/linux/umbrascope-watched.log") \
    <(sed 's/[0-9]\{9,\}/T/g' "$work/windows/umbrascope-watched.log") ||
  fail "umbrascope-watched.log differs beyond its moments"
while read -r file; do
  cmp <(sed 's/^[^-]*-----//' "$work/linux/$file") <(sed 's/^[^-]*-----//' "$work/windows/$file") ||
    fail "$file differs beyond the date-time"
  grep -qvE '^[0-9]{4}/[0-9]{1,2}/[0-9]{1,2}( [0-9]{1,2}:[0-9]{2}:[0-9]{2})?-----' "$work/windows/$file" &&
    fail "$file: a date-time not in the zh-CN form: $(head -n1 "$work/windows/$file")"
done <"$work/windows-files"

# Read back: umbrascope-history.exe gives what the Linux reader gives.
files=$(tr '\n' ' ' <"$work/windows-files")
# shellcheck disable=SC2086
(cd "$work/windows" && "$linux/umbrascope-history" --events $files >"$work/events-linux") ||
  fail "the Linux reader failed"
# shellcheck disable=SC2086
(cd "$work/windows" && "$wine_run" "$history_exe" --events $files >"$work/events-windows") ||
  fail "umbrascope-history.exe --events failed"
diff "$work/events-linux" <(tr -d '\r' <"$work/events-windows") || fail "the events read back differ"
[ -s "$work/events-windows" ] || fail "no events read back"

# A Windows path: "\" separates the number from its folder.
numbers_read=$(cd "$work/windows" && "$wine_run" "$history_exe" --events '.\10001.txt' | tr -d '\r' | cut -f1 | sort -u)
[ "$numbers_read" = 10001 ] || fail "read .\\10001.txt as the number(s) '$numbers_read'"

# A closed port: nothing listens on port 1 in the loopback namespace.
status=0
(cd "$work/windows" && "$wine_run" "$watch_exe" --once --endpoint http://127.0.0.1:1 --numbers 10001 >"$work/refused.out") ||
  status=$?
[ "$status" -eq 1 ] || fail "against a closed port umbrascope-watch.exe exited $status, not 1"
grep -q 'Socket Error # 10061' "$work/refused.out" || fail "no Socket Error # 10061 line: $(cat "$work/refused.out")"

echo "umbrascope-watch.exe and umbrascope-history.exe under Wine: as the Linux build"
