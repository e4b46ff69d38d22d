#!/usr/bin/env bash
# End to end: the main window and the web-client window are each one X
# window for the program's whole life. Their X windows are looked up every
# 50 ms from the program's start until the browsers have loaded their pages
# and a watch has run a scan; each must keep the id it was first seen with.
# A window destroyed and made again (as Qt does when a child that draws with
# OpenGL comes after the window) would flash, and lose whatever held it: a
# screen reader, an automation tool, the window manager's placement.
#
#   one_window_e2e.sh <umbrascope> <presence-sim> <screen-grab>
#
# Run it inside scripts/in-loopback-namespace.sh. Exits 77 (skipped) when
# Xvfb or xdotool is missing.
set -euo pipefail

program=$(realpath "$1") sim=$(realpath "$2") grab=$(realpath "$3")
artifacts=$(mktemp -d "${TMPDIR:-/tmp}/umbrascope-one-window-XXXXXX")
source "$(dirname "$0")/x_session.sh"

start_display
start_sim --flip-seconds 3600
write_settings 10001,10002 30

# Every X window named as the main window or the web-client window, mapped
# or not, with the time it was seen, until the file "stop" appears.
watch_ids() {
  while [ ! -e "$work/stop" ]; do
    for title in "$main_title" "网页QQ"; do
      for id in $(timeout 5 "$xdotool_program" search --name "^$title\$" 2>/dev/null || true); do
        echo "$title $id"
      done
    done
    sleep 0.05
  done
}
watch_ids >"$work/ids" &
watcher=$!
start_program
query_and_thank
wait_for 30 test -f "$work/10002.txt" || fail "the first scan wrote no history files"
# A window made again would be made again by now; nothing marks the moment
# after which none can be, so the ids are watched a little longer.
sleep 2
touch "$work/stop"
wait "$watcher"

for title in "$main_title" "网页QQ"; do
  ids=$(grep "^$title " "$work/ids" | sort -u | cut -d' ' -f2 | tr '\n' ' ')
  count=$(grep "^$title " "$work/ids" | sort -u | wc -l)
  echo "$title: $ids"
  [ "$count" -ge 1 ] || fail "no window \"$title\" was ever seen"
  [ "$count" -eq 1 ] || fail "\"$title\" was $count X windows in turn: $ids"
done
rm -rf "$artifacts"
echo "PASS"
