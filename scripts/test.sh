#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ with warnings as
# errors, builds the core tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/, builds the fuzz targets with
# clang in build-fuzz/, cross-builds the core and the console programs for
# Windows in build-windows/, and runs every test through CTest inside a
# loopback-only network namespace, the check of the Debian package among them
# and the Windows tests under Wine. Ends with how long each step took.
set -euo pipefail
cd "$(dirname "$0")/.."

# How long each step took, listed at the end: where the time of a run goes.
timings=()
timed() {
  local name=$1 start=$SECONDS result=0
  shift
  "$@" || result=$?
  timings+=("$(printf '%6d s  %s' $((SECONDS - start)) "$name")")
  return $result
}

timed "installs" scripts/install-deps.sh

# The window is asked for by name, so that a folder configured without it
# earlier cannot quietly drop its tests.
timed "configure build/" cmake -S . -B build -G Ninja -DUMBRASCOPE_WERROR=ON -DUMBRASCOPE_GUI=ON -DUMBRASCOPE_TESTS=ON
timed "build build/" cmake --build build -j2

# The sanitizer build runs the core tests alone: it builds them and nothing
# else (no programs, no end-to-end tests).
timed "configure build-sanitize/" cmake -S . -B build-sanitize -G Ninja -DUMBRASCOPE_WERROR=ON -DUMBRASCOPE_SANITIZE=ON \
  -DUMBRASCOPE_GUI=OFF -DUMBRASCOPE_BENCH=OFF
timed "build build-sanitize/ (core tests)" cmake --build build-sanitize -j2 --target umbrascope_core_tests

# The fuzz targets: clang with libFuzzer, in build-fuzz/ (core layers only).
timed "configure and build build-fuzz/ (fuzz targets)" scripts/fuzz.sh --build

# The core and the console programs for 64-bit Windows, cross-built with
# MinGW-w64 in build-windows/; their end-to-end test runs them under Wine
# against build/'s presence-sim. Its tests need all it builds.
timed "configure build-windows/" cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DUMBRASCOPE_WERROR=ON -DUMBRASCOPE_TESTS=ON -DUMBRASCOPE_LINUX_BUILD="$PWD/build"
timed "build build-windows/" cmake --build build-windows -j2

# Every test has a time limit of its own (cmake/UmbrascopeTesting.cmake);
# --timeout is the limit of any test that would have none.
status=0
echo "== All tests"
timed "tests in build/" \
  scripts/in-loopback-namespace.sh ctest --test-dir build --output-on-failure --timeout 300 -j2 || status=1
echo "== Core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
timed "core tests in build-sanitize/" \
  scripts/in-loopback-namespace.sh ctest --test-dir build-sanitize -L core --output-on-failure --timeout 300 -j2 ||
  status=1
echo "== Fuzz targets: their seeds and a fixed number of mutations each"
timed "fuzz targets in build-fuzz/" \
  scripts/in-loopback-namespace.sh ctest --test-dir build-fuzz -L fuzz --output-on-failure --timeout 300 -j2 ||
  status=1
echo "== Windows core tests and the console programs under Wine"
timed "Windows tests under Wine" scripts/in-loopback-namespace.sh scripts/windows-tests.sh build-windows || status=1

echo "== Time"
printf '%s\n' "${timings[@]}"

# The runs above print a great deal; the names of what failed, gathered at
# the end, are what a reader of the log's last lines needs.
if [ "$status" -ne 0 ]; then
  echo "== Failed"
  for dir in build build-sanitize build-fuzz build-windows; do
    failed="$dir/Testing/Temporary/LastTestsFailed.log"
    [ -s "$failed" ] && sed "s|^|$dir: |" "$failed"
  done
fi
exit $status
