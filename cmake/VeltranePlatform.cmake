# veltrane_cxx_abi(<var>): the C++ ABI family of the current project's compiler, the one
# that decides whether its binaries can call the package's: MSVC for the Microsoft ABI
# (MSVC, clang-cl, clang for *-windows-msvc), GNU for the Itanium ABI of g++, clang++ and
# mingw-w64; empty when the project enables neither C++ nor C.
include_guard(GLOBAL)

function(veltrane_cxx_abi var)
  foreach(lang CXX C)
    if(CMAKE_${lang}_COMPILER_LOADED)
      if(CMAKE_${lang}_COMPILER_ID STREQUAL "MSVC" OR CMAKE_${lang}_SIMULATE_ID STREQUAL "MSVC")
        set(${var} MSVC PARENT_SCOPE)
      else()
        set(${var} GNU PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
  set(${var} "" PARENT_SCOPE)
endfunction()

# veltrane_dll_name(<target>): names the shared library <target> <name>.dll on Windows,
# without the "lib" prefix, as the host's loader looks for module <name> and as the
# host's own DLLs are named (import libraries keep theirs); lib<name>.so elsewhere.
function(veltrane_dll_name target)
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "")
  endif()
endfunction()
