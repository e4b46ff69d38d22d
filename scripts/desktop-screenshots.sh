#!/usr/bin/env bash
# Screenshots of the program on a desktop, for a reviewer to look at: the
# main window and the tray while watching, a summary notification of
# several changes, the failure notification and the tray's failing mark
# once the presence endpoint is gone, and the history view with two weeks
# of sample history; each at Qt scale 1 and 2. Installs what is missing,
# builds what it runs, and runs everything in a loopback-only network
# namespace on a private virtual display and session bus, so it needs
# neither a desktop nor a way out. Prints the paths of the pictures.
#
#   scripts/desktop-screenshots.sh OUT-DIR [BUILD-DIR]   (build/ by default)
set -euo pipefail
out=$(realpath -m "$1")
build=$(realpath -m "${2:-build}")
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# The desktop around the program: a window manager, a tray that takes
# icons the X way (Qt's icon without a StatusNotifier host), a notification
# service.
extras=(xvfb xdotool x11-utils dbus openbox trayer dunst fonts-wqy-microhei)
missing=()
for p in "${extras[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300)
  "${apt[@]}" update
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi

# The screen grabber is built with the tests.
cmake -S . -B "$build" -G Ninja -DUMBRASCOPE_GUI=ON -DUMBRASCOPE_TESTS=ON >/dev/null
cmake --build "$build" -j2 --target umbrascope presence-sim umbrascope_screen_grab

mkdir -p "$out"
shots=()
for scale in 1 2; do
  echo "Qt scale $scale:"
  status=0
  log=$(mktemp "${TMPDIR:-/tmp}/umbrascope-shots-XXXXXX")
  scripts/in-loopback-namespace.sh --as-self scripts/desktop-screenshot-session.sh "$scale" "$build" "$out" |
    tee "$log" || status=$?
  mapfile -t -O ${#shots[@]} shots < <(grep '\.png$' "$log")
  rm -f "$log"
  if [ "$status" -ne 0 ]; then
    echo "desktop-screenshots: the run at scale $scale failed (see above; the screen as it was: $out/scale$scale-failure-screen.png)" >&2
    exit 1
  fi
done
echo "Screenshots:"
printf '  %s\n' "${shots[@]}"
