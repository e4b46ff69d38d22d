#!/usr/bin/env bash
# The inside of scripts/desktop-screenshots.sh for one Qt scale: a desktop
# of its own (Xvfb at 1280×1024, openbox, trayer as the tray, dunst on a
# session bus of its own), presence-sim and the program in a scratch
# folder, driven with xdotool the way the end-to-end tests drive it. Saves
# scale<N>-*.png in OUT-DIR and prints each path as it is saved; fails, with
# a picture of the screen and the program's log, when something it waits
# for does not appear.
#
#   desktop-screenshot-session.sh SCALE BUILD-DIR OUT-DIR
#
# Run it inside scripts/in-loopback-namespace.sh.
set -euo pipefail

scale=$1
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$2/umbrascope") sim=$(realpath "$2/presence-sim")
grab=$(realpath "$2/tests/ui/umbrascope_screen_grab") artifacts=$(realpath -m "$3")
sample=$here/sample-history.sh
for tool in openbox trayer dunst dunstctl dbus-daemon dbus-send xwininfo; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
# shellcheck source-path=SCRIPTDIR source=../tests/ui/e2e/x_session.sh
source "$here/../tests/ui/e2e/x_session.sh"

# The desktop's own programs, ended before the display goes.
desktop_pids=()
trap '[ ${#desktop_pids[@]} -eq 0 ] || kill "${desktop_pids[@]}" 2>/dev/null || true; cleanup' EXIT

# As the end-to-end tests fail, with the desktop's own logs besides: a
# missing tray or notification is often told there.
fail() {
  echo "FAIL: $*" >&2
  "$grab" "$artifacts/scale$scale-failure-screen.png" || true
  local log
  for log in "$work/program.log" "$work/sim.err" "$work"/{xvfb,dbus,openbox,trayer,dunst}.log; do
    if [ -s "$log" ]; then
      echo "--- $(basename "$log"):" >&2
      tail -n 20 "$log" >&2
    fi
  done
  exit 1
}

# A point of a window's design, in the screen's pixels at this scale.
at() { echo $(($1 * scale)); }

start_desktop() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  # The program starts from its default preferences (notifications on),
  # whatever the caller chose, and the desktop's programs keep their files
  # here rather than in the caller's home.
  export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
  export XDG_CACHE_HOME="$work/cache"
  mkdir -m 700 "$XDG_RUNTIME_DIR"

  # The program finds notifications and the tray through the session bus;
  # a bus of its own keeps the caller's desktop (if any) out of the pictures.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
  dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/dbus.log" 2>&1 &
  desktop_pids+=($!)
  wait_for 10 test -S "$work/bus" || fail "the session bus did not start"

  openbox >"$work/openbox.log" 2>&1 &
  desktop_pids+=($!)
  wait_for 20 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start"

  # A tray at the foot of the screen, as tall as a tray icon at this scale,
  # and wide enough that the icon gets the room it asks for.
  trayer --edge bottom --align right --distance 0 --widthtype pixel --width "$(at 120)" --height "$(at 24)" \
    --SetDockType true --SetPartialStrut true --transparent false >"$work/trayer.log" 2>&1 &
  desktop_pids+=($!)
  wait_for 20 has_tray || fail "trayer did not show its tray"

  # dunst keeps every notification on screen until it is closed here, and
  # lists each one's summary in notifications.log as it comes, so the run
  # knows what to wait for. Its own scale setting widens the box but leaves
  # the text small: the sizes are scaled here instead.
  local logger="$work/log-notification.sh"
  # shellcheck disable=SC2016  # $2 is the logger's own argument
  printf '#!/bin/sh\nprintf "%%s\\n" "$2" >>"%s"\n' "$work/notifications.log" >"$logger"
  chmod +x "$logger"
  cat >"$work/dunstrc" <<RC
[global]
    font = "WenQuanYi Micro Hei $((10 * scale))"
    origin = top-right
    offset = $(at 10)x$(at 10)
    width = $(at 360)
    frame_width = $(at 2)
    padding = $(at 8)
    horizontal_padding = $(at 8)
    min_icon_size = $(at 32)
    max_icon_size = $(at 32)
    markup = no
    show_indicators = no
[urgency_low]
    timeout = 0
[urgency_normal]
    timeout = 0
[urgency_critical]
    timeout = 0
[log_every_one]
    summary = "*"
    script = $logger
RC
  : >"$work/notifications.log"
  dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
  desktop_pids+=($!)
  wait_for 20 bash -c 'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q "boolean true"' ||
    fail "dunst did not take the notification service"
}

tray_window() { (xdotool search --onlyvisible --class '^trayer$' 2>/dev/null || true) | head -n 1; }
has_tray() { [ -n "$(tray_window)" ]; }

# The program's icon window in the tray, where trayer has taken it in;
# empty before.
tray_icon_window() {
  local tray
  tray=$(tray_window)
  [ -n "$tray" ] || return 0
  xwininfo -tree -id "$tray" | awk '/"[^"]*": \("umbrascope"/ { print $1; exit }'
}
tray_holds_icon() { [ -n "$(tray_icon_window)" ]; }

dunst_shows_some() { [ "$(dunstctl count displayed)" -ge 1 ]; }

# Waits up to $1 seconds for a notification whose summary contains $2, and
# for dunst to show it.
wait_for_notification() {
  wait_for "$1" grep -qF "$2" "$work/notifications.log" || fail "no notification \"$2\""
  wait_for 10 dunst_shows_some || fail "dunst did not show \"$2\""
  sleep 1.5  # the notification fades in and paints
}

forget_notifications() {
  dunstctl close-all
  : >"$work/notifications.log"
}

shoot() {
  local path="$artifacts/scale$scale-$1.png"
  "$grab" "$path" ${2:+"$2"} || fail "no screenshot $path"
  echo "$path"
}

start_desktop

# Twelve numbers whose states change every six seconds, asked every two:
# most changes come several at a time, which a summary notification tells.
start_sim --flip-seconds 6 --seed 7
write_settings 10001,10002,10003,10004,10005,10006,10007,10008,10009,10010,10011,10012 2
# 10001's history has a restart six days ago ("在线!" begins a new watch,
# so the time before it back to the line before was not watched) and a
# line someone typed into the file, which the history view names.
"$sample" 13 | sed $'21s/\xC9\xCF\xCF\xDF\xC1\xCB!!!/\xD4\xDA\xCF\xDF!/' >"$work/10001.txt"
printf 'someone typed here\r\n' >>"$work/10001.txt"
"$sample" 13 2 >"$work/10002.txt"

QT_SCALE_FACTOR=$scale start_program
wait_for 30 tray_holds_icon || fail "the program put no icon in the tray"

# Query, "我已点击" in the notice window, OK in its thank-you box.
click_in "$(main)" "$(at 68)" "$(at 263)"
wait_for 30 has_window "设置" || fail "Query showed no notice window"
click_in "$(window_named "设置")" "$(at 156)" "$(at 140)"
answer_box "提示"

# The first scan's summary, then a few scans on. The watching pictures are
# taken with notifications held back, so none of the changes covers them.
wait_for_notification 30 "开始查询"
sleep 5
dunstctl set-paused true
dunstctl close-all
sleep 1
shoot watching
shoot tray-watching "$(tray_window)"

: >"$work/notifications.log"
dunstctl set-paused false
wait_for_notification 90 "个号码上线，"
shoot grouped-notification

# No more answers: the next scan fails, said once in a notification, and
# the tray icon carries its failing mark from then on.
forget_notifications
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
sim_pid=""
wait_for_notification 30 "无法连接查询服务器"
shoot failing
shoot tray-failing "$(tray_window)"

# The endpoint back where it was: the recovery takes the failure's place.
forget_notifications
start_sim --flip-seconds 6 --seed 7 --port "${endpoint##*:}"
wait_for_notification 30 "已恢复"
shoot recovered
forget_notifications
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
sim_pid=""
wait_for_notification 30 "无法连接查询服务器"

# The tray icon's menu, opened the way a user opens it; Qt's menu is a
# window of the program's own that comes and goes with it.
program_windows() { (xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true) | wc -l; }
more_program_windows_than() { [ "$(program_windows)" -gt "$1" ]; }
no_more_program_windows_than() { [ "$(program_windows)" -le "$1" ]; }
windows_before=$(program_windows)
tray_icon=$(tray_icon_window)
[ -n "$tray_icon" ] || fail "the program's icon left the tray"
click_in "$tray_icon" "$(at 11)" "$(at 11)" 3
wait_for 10 more_program_windows_than "$windows_before" || fail "the tray icon showed no menu"
sleep 1
shoot tray-menu
xdotool key Escape
wait_for 10 no_more_program_windows_than "$windows_before" || fail "the tray menu did not close"

# The lists hold still now that every scan fails. 10001 is first in the
# numbers field, so first in whichever list its last state put it in; the
# list shows its foot after a scan, and Home brings its head into view.
forget_notifications
case "$(tail -n 1 "$work/10001.txt")" in
  *$'\xD4\xDA\xCF\xDF!'* | *$'\xC9\xCF\xCF\xDF\xC1\xCB!!!'*) list_x=$((12 + 40)) ;;  # 在线! 上线了!!!
  *) list_x=$((144 + 40)) ;;
esac
first_row_y=$((180 + 2 + 6))
click_in "$(main)" "$(at "$list_x")" "$(at "$first_row_y")"
xdotool key Home
sleep 0.3
click_in "$(main)" "$(at "$list_x")" "$(at "$first_row_y")" 3
sleep 0.5
xdotool key Down Return
wait_for 30 has_window "历史记录 - 10001" || fail "the history view did not come up with 10001 chosen"
sleep 3  # the files are read away from the window, then it paints
shoot history-view "$(window_named "历史记录 - 10001")"
shoot history-view-screen
