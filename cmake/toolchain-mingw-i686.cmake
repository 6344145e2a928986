# Cross build for 32-bit Windows with Debian's MinGW-w64 (posix threads, so that std::thread and
# std::mutex exist). The libraries come from build/win32-deps/prefix, built by
# tools/setup-win32.sh; the test executables run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ZETA_MINGW_HOST i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZETA_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZETA_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${ZETA_MINGW_HOST}-windres)

if(NOT ZETA_WIN32_DEPS_PREFIX)
  get_filename_component(ZETA_WIN32_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../build/win32-deps/prefix"
                         ABSOLUTE)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${ZETA_MINGW_HOST} ${ZETA_WIN32_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config (used by the libxml2 and libxslt find modules) looks only into the prefix.
set(ENV{PKG_CONFIG_LIBDIR} "${ZETA_WIN32_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Floating point in SSE2 registers, as on x86-64: the x87 unit's 80-bit intermediates would round
# some results differently from the Linux build. Every PC a laboratory runs has SSE2.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Executables carry the C and C++ runtimes and winpthread inside them, so that they run with
# nothing beside them (under Wine as on a laboratory PC).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(ZETA_WINE wine)
if(ZETA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZETA_WINE})
endif()
