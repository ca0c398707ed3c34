# 64-bit Windows. Its programs run here under Wine.
set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(REMOTE_WINE ${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows/wine.sh)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
