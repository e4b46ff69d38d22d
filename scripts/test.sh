#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ with warnings as
# errors, builds the core again with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/, builds the fuzz targets with
# clang in build-fuzz/, cross-builds the core and the console programs for
# Windows in build-windows/, and runs every test through CTest inside a
# loopback-only network namespace, the check of the Debian package among them
# and the Windows tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The window is asked for by name, so that a folder configured without it
# earlier cannot quietly drop its tests.
cmake -S . -B build -G Ninja -DUMBRASCOPE_WERROR=ON -DUMBRASCOPE_GUI=ON -DUMBRASCOPE_TESTS=ON
cmake --build build -j2

cmake -S . -B build-sanitize -G Ninja -DUMBRASCOPE_WERROR=ON -DUMBRASCOPE_SANITIZE=ON \
  -DUMBRASCOPE_GUI=OFF -DUMBRASCOPE_BENCH=OFF
cmake --build build-sanitize -j2

# The fuzz targets: clang with libFuzzer, in build-fuzz/ (core layers only).
scripts/fuzz.sh --build

# The core and the console programs for 64-bit Windows, cross-built with
# MinGW-w64 in build-windows/; their end-to-end test runs them under Wine
# against build/'s presence-sim.
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DUMBRASCOPE_WERROR=ON -DUMBRASCOPE_TESTS=ON -DUMBRASCOPE_LINUX_BUILD="$PWD/build"
cmake --build build-windows -j2

# Every test has a time limit of its own (cmake/UmbrascopeTesting.cmake);
# --timeout is the limit of any test that would have none.
status=0
echo "== All tests"
scripts/in-loopback-namespace.sh ctest --test-dir build --output-on-failure --timeout 300 -j2 || status=1
echo "== Core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/in-loopback-namespace.sh ctest --test-dir build-sanitize -L core --output-on-failure --timeout 300 -j2 || status=1
echo "== Fuzz targets: their seeds and a fixed number of mutations each"
scripts/in-loopback-namespace.sh ctest --test-dir build-fuzz -L fuzz --output-on-failure --timeout 300 -j2 || status=1
echo "== Windows core tests and the console programs under Wine"
scripts/in-loopback-namespace.sh scripts/windows-tests.sh build-windows || status=1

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
