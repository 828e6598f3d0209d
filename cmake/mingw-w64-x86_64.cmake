# Cross-compiles for 64-bit Windows with Debian's mingw-w64 compilers (posix thread
# model, so that std::thread and std::mutex work) and runs the built programs under
# wine. The mingw runtime (libgcc, libstdc++, winpthread) is linked statically into
# every DLL and executable, so that the programs need no DLL beyond the system's and
# the project's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELTRANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELTRANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELTRANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VELTRANE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELTRANE_MINGW_TRIPLET})
include(${CMAKE_CURRENT_LIST_DIR}/windows-package-prefixes.cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static makes the driver take libgcc, libstdc++ and libwinpthread from their
# archives; the system DLLs and the project's import libraries are linked as usual.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

set(VELTRANE_WINE_DEPS_TARGET windows)
include(${CMAKE_CURRENT_LIST_DIR}/windows-wine-emulator.cmake)
