#!/usr/bin/env bash
# End to end: every way of ending the program during a scan that the
# endpoint answers only after 50 s ends it at once, with exit 0 and the
# numbers the user had typed saved: the close box, SIGTERM (a logout),
# SIGINT and SIGHUP; and with a read-only Config.ini, ends it as soon,
# without a box. Prints how long each took.
#
#   quit_routes_e2e.sh <umbrascope> <presence-sim> <wm-ping> <screen-grab>
#
# Run it inside scripts/in-loopback-namespace.sh. Exits 77 (skipped) when
# Xvfb, xdotool or the ping tool is missing.
set -euo pipefail

program=$(realpath "$1") sim=$(realpath "$2") ping_tool=$(realpath -m "$3") grab=$(realpath "$4")
[ -x "$ping_tool" ] || { echo "SKIP: the ping tool was not built (libxcb1-dev missing)"; exit 77; }
artifacts=$(mktemp -d "${TMPDIR:-/tmp}"/umbrascope-quit-XXXXXX)
source "$(dirname "$0")/x_session.sh"

start_display
start_sim --answer-delay 50 --flip-seconds 3600

# The numbers field, as the user reaches it: a click, everything selected,
# and the new text typed.
type_numbers() {
  click_in "$(main)" 272 116
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
}

for route in close TERM INT HUP; do
  write_settings 10001 30
  start_program
  typed="10001,10002,$RANDOM"
  type_numbers "$typed"
  query_and_thank
  # The scan goes out, and its reply is 50 s away.
  wait_for 30 scan_out || fail "$route: Query sent no scan"
  asked=$(date +%s%N)
  case "$route" in
    close) "$ping_tool" --close "$(main)" ;;
    *) kill -"$route" "$program_pid" ;;
  esac
  expect_program_ends 10
  ended=$(date +%s%N)
  grep -q $'^QQ\xBA\xC5\xC2\xEB='"$typed"$'\r$' "$work/Config.ini" ||
    fail "$route: the typed numbers were not saved: $(od -c "$work/Config.ini" | head -n 5)"
  echo "$route: ended with 0 after $(((ended - asked) / 1000000)) ms, numbers saved"
done
# The same routes with a Config.ini the user keeps read-only and numbers
# typed all the same: nobody is asked anything, the program ends at once,
# the file stays as it was, and the log says why it was not written.
for route in close TERM HUP; do
  write_settings 10001 30
  chmod 444 "$work/Config.ini"
  before=$(od -c "$work/Config.ini")
  start_program
  type_numbers "10001,10002,$RANDOM"
  # The keys reach the program through the display, a signal straight from
  # here, and nothing on screen says the program has read the last key: it
  # gets a moment. (Above, the notice window that Query brings up says so.)
  sleep 0.3
  asked=$(date +%s%N)
  case "$route" in
    close) "$ping_tool" --close "$(main)" ;;
    *) kill -"$route" "$program_pid" ;;
  esac
  expect_program_ends 3
  ended=$(date +%s%N)
  [ "$(od -c "$work/Config.ini")" = "$before" ] || fail "$route: the read-only Config.ini was changed"
  grep -q 'Unable to write to .\\Config.ini' "$work/program.log" ||
    fail "$route: nothing said why the settings were not saved"
  chmod 644 "$work/Config.ini"
  echo "$route with a read-only Config.ini: ended with 0 after $(((ended - asked) / 1000000)) ms, file kept"
done
rm -rf "$artifacts"
echo "PASS"
