# Cross-builds the core and the console programs for 64-bit Windows with
# Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The -posix compilers, since the default thread model has no std::mutex or
# std::thread. Programs are linked statically, so an .exe needs no DLL beside
# it. The tests run under Wine (see the top CMakeLists.txt).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(UMBRASCOPE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${UMBRASCOPE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${UMBRASCOPE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${UMBRASCOPE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${UMBRASCOPE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
