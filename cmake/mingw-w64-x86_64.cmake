# Cross build for Windows x86-64 with Debian's MinGW-w64 toolchain (posix threads); the test
# programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NEX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NEX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NEX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${NEX_MINGW_TRIPLET}-windres)

find_program(NEX_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NEX_WINE})

# Libraries and headers come from the MinGW tree only, never from the Linux system; programs
# (code generators, node) still come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${NEX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
