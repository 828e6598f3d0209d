# Cross-compiles for 64-bit Windows in the Microsoft C++ ABI (x86_64-pc-windows-msvc)
# with Debian's LLVM 14 (clang++, lld-link, llvm-lib, llvm-dlltool), and runs the built
# programs under wine.
#
# The C runtime is the platform's (ucrtbase, vcruntime140, msvcp140): headers and
# import libraries of Debian's libwine-dev, with the shim headers of
# windows-msvc/include for what those headers lack. The C++ standard library is libc++
# (headers of libc++-14-dev, compiled part built from Debian's source package, linked
# statically); exceptions and RTTI are vcruntime140's. What the platform's static
# runtime gives every image (entry points, initialiser tables, TLS, thread-safe statics,
# the security cookie, operator new) comes from windows-msvc/runtime. Those pieces are
# built at the first configure by windows-msvc/build-runtime.sh (see there for the
# cache), before CMake tries the compiler, unless they were installed beside this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(VELTRANE_LLVM_BIN /usr/lib/llvm-14/bin)
set(CMAKE_C_COMPILER ${VELTRANE_LLVM_BIN}/clang)
set(CMAKE_CXX_COMPILER ${VELTRANE_LLVM_BIN}/clang++)
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_RC_COMPILER ${VELTRANE_LLVM_BIN}/llvm-rc)
set(CMAKE_AR ${VELTRANE_LLVM_BIN}/llvm-ar)
set(CMAKE_RANLIB ${VELTRANE_LLVM_BIN}/llvm-ranlib)
set(CMAKE_LINKER ${VELTRANE_LLVM_BIN}/lld-link)
set(CMAKE_MT ${VELTRANE_LLVM_BIN}/llvm-mt)

set(VELTRANE_WINE_INCLUDE /usr/include/wine/wine)
set(VELTRANE_MSVC_WINE_LIBS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
set(VELTRANE_MSVC_SUPPORT ${CMAKE_CURRENT_LIST_DIR}/windows-msvc)

# The runtime pieces: those installed beside this file with a VeltraneAdapt built in this
# ABI (the ones its DLLs were linked with, used as they are), else built in the top
# build tree. try_compile projects are told where.
set(VELTRANE_MSVC_INSTALLED_RUNTIME ${CMAKE_CURRENT_LIST_DIR}/msvc-runtime)
if(NOT VELTRANE_MSVC_RUNTIME_DIR)
  if(EXISTS ${VELTRANE_MSVC_INSTALLED_RUNTIME}/stamp)
    set(VELTRANE_MSVC_RUNTIME_DIR ${VELTRANE_MSVC_INSTALLED_RUNTIME})
  else()
    set(VELTRANE_MSVC_RUNTIME_DIR ${CMAKE_BINARY_DIR}/msvc-runtime)
  endif()
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELTRANE_MSVC_RUNTIME_DIR)

# The include order matters: libc++ first, then the shims (which #include_next wine's
# headers of the same name), then wine's C runtime and Windows headers. The compiler's
# own headers (intrin.h, stddef.h, ...) stay. WINE_UNICODE_NATIVE makes wine's WCHAR
# wchar_t, as the platform's is (wine's default for C++ is char16_t).
set(VELTRANE_MSVC_FLAGS
  -fms-compatibility-version=19.29 -fexceptions -fcxx-exceptions -frtti
  -D_UCRT -DWINE_UNICODE_NATIVE -DUSE_COMPILER_EXCEPTIONS -D_LIBCPP_DISABLE_VISIBILITY_ANNOTATIONS
  -isystem /usr/lib/llvm-14/include/c++/v1
  -isystem ${VELTRANE_MSVC_SUPPORT}/include
  -isystem ${VELTRANE_WINE_INCLUDE}/msvcrt
  -isystem ${VELTRANE_WINE_INCLUDE}/windows)
list(JOIN VELTRANE_MSVC_FLAGS " " VELTRANE_MSVC_FLAGS_STRING)

if(NOT CMAKE_IN_TRY_COMPILE AND NOT VELTRANE_MSVC_RUNTIME_DIR STREQUAL VELTRANE_MSVC_INSTALLED_RUNTIME)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
      VELTRANE_MSVC_CXX=${CMAKE_CXX_COMPILER}
      "VELTRANE_MSVC_CXXFLAGS=--target=x86_64-pc-windows-msvc ${VELTRANE_MSVC_FLAGS_STRING}"
      VELTRANE_MSVC_LLVM_BIN=${VELTRANE_LLVM_BIN}
      VELTRANE_MSVC_WINE_LIBS=${VELTRANE_MSVC_WINE_LIBS}
      bash ${VELTRANE_MSVC_SUPPORT}/build-runtime.sh ${VELTRANE_MSVC_RUNTIME_DIR}
    RESULT_VARIABLE veltrane_runtime_result)
  if(NOT veltrane_runtime_result EQUAL 0)
    message(FATAL_ERROR "building the windows-msvc runtime failed "
                        "(scripts/install-deps.sh windows-msvc installs what it needs)")
  endif()
endif()

set(CMAKE_C_FLAGS_INIT "${VELTRANE_MSVC_FLAGS_STRING}")
set(CMAKE_CXX_FLAGS_INIT "${VELTRANE_MSVC_FLAGS_STRING}")

# Every image: its entry point from the support library, no default libraries (the
# objects ask for the platform's static runtime, which is not there), then the support
# library, libc++, the missing msvcp140 entries, msvcp140, vcruntime140 before ucrtbase
# (both export the string functions), ucrtbase and the system DLLs.
set(VELTRANE_MSVC_LINK "-Xlinker /nodefaultlib -L${VELTRANE_MSVC_RUNTIME_DIR}/names")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${VELTRANE_MSVC_LINK} -Xlinker /entry:mainCRTStartup")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${VELTRANE_MSVC_LINK} -Xlinker /entry:_DllMainCRTStartup")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${CMAKE_SHARED_LINKER_FLAGS_INIT}")
set(VELTRANE_MSVC_LIBRARIES
  ${VELTRANE_MSVC_RUNTIME_DIR}/veltrane_msvcrt.lib ${VELTRANE_MSVC_RUNTIME_DIR}/libcxx.lib
  ${VELTRANE_MSVC_RUNTIME_DIR}/msvcp140_extras.lib
  -lmsvcp140 -lvcruntime140 -lucrtbase -lkernel32 -luser32 -ladvapi32 -lshell32 -lole32 -lntdll)
list(JOIN VELTRANE_MSVC_LIBRARIES " " VELTRANE_MSVC_LIBRARIES)
set(CMAKE_C_STANDARD_LIBRARIES "${VELTRANE_MSVC_LIBRARIES}" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "${VELTRANE_MSVC_LIBRARIES}" CACHE STRING "" FORCE)

set(CMAKE_FIND_ROOT_PATH ${VELTRANE_WINE_INCLUDE})
include(${CMAKE_CURRENT_LIST_DIR}/windows-package-prefixes.cmake)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The built programs run under wine, as in the mingw build.
set(VELTRANE_WINE_DEPS_TARGET windows-msvc)
include(${CMAKE_CURRENT_LIST_DIR}/windows-wine-emulator.cmake)
