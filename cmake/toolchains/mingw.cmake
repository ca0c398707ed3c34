# Cross build for Windows with Debian's MinGW-w64 compilers (the POSIX thread model, which
# std::thread and std::mutex need). The including file sets MINGW_TRIPLE, CMAKE_SYSTEM_PROCESSOR
# and REMOTE_WINE, the command that runs a program of the build under Wine:
#   ${REMOTE_WINE} PREFIX PROGRAM [ARGUMENTS...]
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthread linked in, so the programs need no DLL beyond
# Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# No link time in the headers, which would make each build's files differ: the same sources
# give the same bytes (the paths of the sources are kept out by the presets' prefix map).
foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS_INIT " -Wl,--no-insert-timestamp")
endforeach()

# The tests run under Wine, each build in a prefix of its own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${REMOTE_WINE} ${CMAKE_BINARY_DIR}/wineprefix)

# Tests are listed when CTest runs them, not at build time: listing starts Wine, which takes
# seconds per test program (more under emulation) and would hold up the build.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
