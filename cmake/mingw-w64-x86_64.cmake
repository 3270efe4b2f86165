# Cross-compiles quoribbs.exe for 64-bit Windows with Debian's MinGW-w64
# (package g++-mingw-w64-x86-64):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The tests, when built, run under Wine (package wine64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The POSIX-threads flavour of the compiler has the whole C++ thread
# library; it is linked statically like everything else.
set(quoribbs_mingw x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${quoribbs_mingw}-gcc-posix ${quoribbs_mingw}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${quoribbs_mingw}-g++-posix ${quoribbs_mingw}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${quoribbs_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${quoribbs_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest runs the Windows test program through Wine. Debian's bookworm keeps
# the 64-bit loader outside the PATH. setarch starts it without address
# randomisation, as scripts/windows.sh does.
find_program(QUORIBBS_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib/wine64)
find_program(QUORIBBS_SETARCH NAMES setarch)
if(QUORIBBS_WINE AND QUORIBBS_SETARCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORIBBS_SETARCH} ${CMAKE_HOST_SYSTEM_PROCESSOR} -R ${QUORIBBS_WINE})
elseif(QUORIBBS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORIBBS_WINE})
endif()
