#!/usr/bin/env bash
# End to end: the real program on a virtual X display against presence-sim on
# loopback, with two weeks of history for one number already in its working
# directory. Query, then "历史记录…" from the context menu on that number in
# its list, the way a user does it (xdotool); the history view comes up
# with the number chosen, and a screenshot of it is kept.
#
#   history_view_e2e.sh <umbrascope> <presence-sim> <screen-grab> <artifact-dir> <sample-history.sh>
#
# Run it inside scripts/in-loopback-namespace.sh. Exits 77 (skipped) when
# Xvfb or xdotool is missing.
set -euo pipefail

program=$(realpath "$1") sim=$(realpath "$2") grab=$(realpath "$3") artifacts=$(realpath -m "$4")
sample=$(realpath "$5")
source "$(dirname "$0")/x_session.sh"

start_display
# No session bus here: the program must do without notifications.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

# States that hold still, so the number stays in the list it was put in.
start_sim --flip-seconds 3600 --seed 7
write_settings 10001,10002,10003 60

# Thirteen days of history for 10001 as the program writes it.
"$sample" 13 >"$work/10001.txt"
lines_before=$(wc -l <"$work/10001.txt")

start_program
query_and_thank

# The first scan adds 10001's state to its file.
wait_for 30 bash -c "[ \$(wc -l <'$work/10001.txt') -gt $lines_before ]" || fail "the first scan wrote no line for 10001"
# 10001 is first in the numbers field, so first in whichever list holds it.
if tail -n 1 "$work/10001.txt" | grep -q $'\xD4\xDA\xCF\xDF!'; then  # 在线!
  list_x=$((12 + 40))
else
  list_x=$((144 + 40))
fi
# The list shows the number a moment after its file has the line, and a
# right-click brings up the number's menu only over a line: right-click
# until the menu is up, a window more of the program's on screen.
program_windows() { xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | wc -l; }
windows_before=$(program_windows)
menu_up() { [ "$(program_windows)" -gt "$windows_before" ]; }
for _ in $(seq 30); do
  click_in "$(main)" "$list_x" $((180 + 2 + 6)) 3
  wait_for 1 menu_up && break
done
menu_up || fail "no menu came up over 10001's line"
xdotool key Down Return

wait_for 30 has_window "历史记录 - 10001" || fail "the history view did not come up with 10001 chosen"
# The screenshot is for a reader and nothing here checks it: the view gets
# a moment to read the folder and paint, which nothing outside it marks.
sleep 1.5
"$grab" "$artifacts/history-view.png" "$(window_named "历史记录 - 10001")" || fail "no screenshot"
echo "screenshot: $artifacts/history-view.png"
echo "PASS"
