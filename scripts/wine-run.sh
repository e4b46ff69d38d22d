#!/usr/bin/env bash
# Runs a Windows program of the cross-build under Wine, as CTest's emulator
# for the Windows tests:
#
#   scripts/wine-run.sh <wine prefix> <program.exe> [arguments...]
#
# The prefix (WINEPREFIX, when set, wins) is made on first use, one caller
# at a time. Wine stays quiet and offline: no debug channels, no Mono or
# Gecko installers, no menu entries. The user's regional format is zh-CN,
# the one the program's users have and the date-time tests check.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX="${WINEPREFIX:-$prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8
# drive_c is there as soon as a prefix is made; the registry files only
# once a running wineserver has saved them.
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -d "$WINEPREFIX/drive_c" ] || wineboot -i </dev/null >/dev/null 2>&1
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
