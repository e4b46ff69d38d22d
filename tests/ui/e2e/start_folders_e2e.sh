#!/usr/bin/env bash
# End to end: where the program works, and a watch that starts by itself.
#  - Started as the menu entry starts it (--data-folder) in an empty home, it
#    keeps Config.ini in ~/.local/share/umbrascope and leaves nothing else in
#    the home folder but the desktop's own dot-folders.
#  - Started as the autostart entry starts it (--autostart --folder DIR) with
#    启动后自动开始查询 on, the watch runs from DIR's Config.ini with no click:
#    no notice window comes, and the history files appear in DIR.
#
#   start_folders_e2e.sh <umbrascope> <presence-sim>
#
# Run it inside scripts/in-loopback-namespace.sh. Exits 77 (skipped) when
# Xvfb or xdotool is missing.
set -euo pipefail

program=$(realpath "$1") sim=$(realpath "$2")
artifacts=$(mktemp -d "${TMPDIR:-/tmp}"/umbrascope-folders-XXXXXX)
source "$(dirname "$0")/x_session.sh"

start_display
start_sim --flip-seconds 3600

# The program with the options given, in a home of its own; waits for its
# main window when $1 is "shown".
start_with() {
  local expect=$1
  shift
  (
    cd "$HOME"
    exec "$program" "$@"
  ) >"$work/program.log" 2>&1 &
  program_pid=$!
  if [ "$expect" = shown ]; then
    wait_for 60 has_window "$main_title" || fail "the main window did not come up"
  fi
}

end_program() {
  kill -TERM "$program_pid"
  expect_program_ends 20
}

# As the menu entry starts it.
export HOME="$work/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
start_with shown --data-folder
end_program
[ -f "$HOME/.local/share/umbrascope/Config.ini" ] || fail "no Config.ini in ~/.local/share/umbrascope"
strays=$(find "$HOME" -mindepth 1 -maxdepth 1 ! -name '.*')
[ -z "$strays" ] || fail "the home folder got: $strays"
echo "menu entry: Config.ini in ~/.local/share/umbrascope, nothing else in the home folder"

# As the autostart entry starts it, with the watch asked for.
folder="$work/watched folder"
mkdir -p "$folder" "$HOME/.config/umbrascope"
printf '[startup]\nwatch=true\n' >"$HOME/.config/umbrascope/preferences.ini"
printf '[\xC5\xE4\xD6\xC3\xB2\xCE\xCA\xFD]\r\nQQ\xBA\xC5\xC2\xEB=10001,10002\r\n\xCB\xA2\xD0\xC2\xCA\xB1\xBC\xE4=30\r\n\xB2\xE9\xD1\xAF\xB5\xD8\xD6\xB7=%s\r\n' \
  "$endpoint" >"$folder/Config.ini"
start_with hidden --autostart --folder "$folder"
wait_for 60 test -s "$folder/10002.txt" || fail "the watch did not start by itself"
[ -s "$folder/10001.txt" ] || fail "10001 has no history"
has_window "设置" && fail "the notice window came up"
# No tray on this display: the window is shown as usual.
wait_for 30 has_window "$main_title" || fail "the main window did not come up"
end_program
echo "autostart: the watch started in \"$folder\" without a click"
rm -rf "$artifacts"
echo "PASS"
