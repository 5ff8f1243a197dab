# Cross-compiles for 64-bit Windows with the MinGW-w64 GCC whose threads are POSIX threads
# (std::thread needs them). Programs built with it run here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own run-time (libstdc++, libgcc, winpthread) is linked in, so that a program
# runs from any folder, under Wine or on Windows, without DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests and the runner are started through Wine: ctest, and GoogleTest's listing of the tests.
find_program(ASCENTOR_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(ASCENTOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ASCENTOR_WINE})
endif()

# The tests are listed when ctest runs them, not while building: the build needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
