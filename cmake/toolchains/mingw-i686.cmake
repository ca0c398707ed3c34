# 32-bit Windows. Compiled and linked only: 32-bit Wine needs 32-bit Linux programs, which the
# kernels we build on do not run, so nothing is set up to run these.
set(MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
