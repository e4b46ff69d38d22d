#!/usr/bin/env bash
# Builds umbrascope.exe (the window), umbrascope-watch.exe and
# umbrascope-history.exe for 64-bit Windows with MinGW-w64 into
# build-windows/, and packs them with a README for
# Windows users (Chinese and English) and the licence into
# build-windows/umbrascope-<version>-win64.zip. Installs what is missing
# first, as the other scripts do.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build-windows -j2 --target umbrascope umbrascope-watch umbrascope-history

version=$(sed -n 's/^project(Umbrascope VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=umbrascope-$version-win64
stage=build-windows/zip
rm -rf "$stage" "build-windows/$name.zip"
cmake --install build-windows --prefix "$stage/$name" --strip >/dev/null
# Texts as Windows' editors read them: line ends of two bytes, and the
# README's Chinese marked as UTF-8.
for text in README-windows.txt copyright; do
  sed 's/$/\r/' "$stage/$name/$text" >"$stage/$name/$text.crlf"
  rm "$stage/$name/$text"
done
{ printf '\357\273\277'; cat "$stage/$name/README-windows.txt.crlf"; } >"$stage/$name/README.txt"
mv "$stage/$name/copyright.crlf" "$stage/$name/LICENSE.txt"
rm "$stage/$name/README-windows.txt.crlf"
(cd "$stage" && cmake -E tar cf "../$name.zip" --format=zip "$name")
rm -rf "$stage"
echo "build-windows/$name.zip:"
unzip -l "build-windows/$name.zip" 2>/dev/null || cmake -E tar tf "build-windows/$name.zip"
