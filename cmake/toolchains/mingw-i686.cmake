# 32-bit Windows. Its programs run here under Wine as well, with the 32-bit side of Wine that
# scripts/windows/wine.sh makes in the build folder (scripts/windows/wine32.sh): under emulation, since the
# processor runs no 32-bit code, and in prefixes with the 32-bit DLLs, as on 64-bit Windows.
set(MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(REMOTE_WINE env WINE32=${CMAKE_BINARY_DIR}/wine32
    ${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows/wine.sh)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
