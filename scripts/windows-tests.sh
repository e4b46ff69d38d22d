#!/usr/bin/env bash
# Runs the Windows build's tests (core suites and the end-to-end run against
# the Linux presence-sim) under Wine, through CTest and its emulator:
#
#   scripts/in-loopback-namespace.sh scripts/windows-tests.sh [build-windows] [ctest options...]
#
# Meant to run inside the loopback namespace. The Wine prefix is made fresh
# under the build folder; one wineserver is kept for the whole run, so each
# test starts in a few hundredths of a second instead of seconds, and is
# ended at the close. Wine's own services start here with no terminal, so
# that no test's output stays open behind them.
set -euo pipefail
build=${1:-build-windows}
shift || true
if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
  echo "Windows tests skipped: Wine is not installed (scripts/install-deps.sh installs it)"
  exit 0
fi
build=$(cd "$build" && pwd)
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8
rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
mkdir -p "$WINEPREFIX"
started=$(date +%s)
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i </dev/null >/dev/null 2>&1
# The services, the network driver among them, which Wine otherwise starts
# at the first test that needs them, holding that test's output open.
wine ipconfig.exe </dev/null >/dev/null 2>&1 || true
echo "Wine prefix ready in $(( $(date +%s) - started )) s"
# Each test has its time limit (cmake/UmbrascopeTesting.cmake); --timeout
# is the limit of any test that would have none.
# A Wine process now and then dies at its start with no output at all (seen
# once each for a core test and a window test in a full run, both passing
# on their own): a failed test is run once more, and fails only if it
# fails again. CTest lists each repeat in the log.
ctest --test-dir "$build" --output-on-failure --timeout 300 -j2 --repeat until-pass:2 "$@"
