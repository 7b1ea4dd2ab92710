# Cross build for 32-bit Windows, XP SP3 and later, with Debian's MinGW-w64
# (the posix threads variant, as the 64-bit build). The headers are held to
# XP's API and the executable says it runs on Windows 5.01 (XP), which the
# loader of XP checks; the imports are checked against XP's DLLs in the test
# run, since neither setting stops a newer import that a library pulls in.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZORNEX_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZORNEX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZORNEX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZORNEX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZORNEX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ZORNEX_WINDOWS_XP ON)
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0501 -DWINVER=0x0501")
set(CMAKE_RC_FLAGS_INIT "-D_WIN32_WINNT=0x0501 -DWINVER=0x0501")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--major-os-version,5 -Wl,--minor-os-version,1 \
-Wl,--major-subsystem-version,5 -Wl,--minor-subsystem-version,1")

# Tests built here run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
