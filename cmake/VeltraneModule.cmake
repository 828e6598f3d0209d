# veltrane_add_module(<name> SOURCES <source>... [LIBRARIES <library>...])
#
# Builds the shared library <name> as the host's module loader expects it: linked with
# the host's interfaces (Veltrane::Host, and the given libraries privately), named
# <name>.dll on Windows (no "lib" prefix, as KOROMModuleLoader::Load("<name>") looks for
# it) and lib<name>.so elsewhere, and on ELF linked with the placement of its
# registration table ("vrkom", from KORModuleFrame.h) inside the RELRO segment; a mingw
# module exports only what it marks for export. It also
# adds the test <name>.frame, which reads the built module from outside and checks its
# frame (ctest runs it where testing is enabled). The sources use KOR_MODULE_FRAME once.
#
# A module links the host's interfaces and the adapters only: when the CMakeLists.txt
# that calls this has been read, the configuration stops if the module links the host's
# in-memory stand-in or the test kit (Veltrane::StandIn, Veltrane::TestKit), or a library
# that links them, or sees their headers, through LIBRARIES or a target_link_libraries()
# after the call alike (veltrane_check_interfaces_only()).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/VeltranePlatform.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/VeltraneInterfacesOnly.cmake)

function(veltrane_add_module name)
  # Found from the function's own file: the guard above includes this file once in the
  # whole configuration, and a variable set here would be seen only below the folder that
  # included it first (a second module project beside the first would not see it).
  set(module_files ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/module)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBRARIES")
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "veltrane_add_module(${name}): no SOURCES")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "veltrane_add_module(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC Veltrane::Host PRIVATE ${ARG_LIBRARIES})
  # At the end of the CMakeLists.txt that calls this, when what it links there is known,
  # in its folder: the package's imported targets are seen in the folder that found the
  # package and below it only, and the module's project may be a folder of another. A
  # deferred call reads its arguments when it runs: the name is put in as text now.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_CURRENT_SOURCE_DIR}]]
                                           CALL veltrane_check_interfaces_only [[${name}]])")
  target_compile_features(${name} PUBLIC cxx_std_17)
  veltrane_cxx_abi(abi)
  veltrane_dll_name(${name})
  if(WIN32)
    if(abi STREQUAL "MSVC")
      # The Microsoft ABI, linked by lld-link: read with LLVM's tools beside the linker.
      set(check ${module_files}/check_frame_msvc_pe.sh)
      get_filename_component(llvm_bin "${CMAKE_LINKER}" DIRECTORY)
      set(environment "LLVM_BIN=${llvm_bin}")
    else()
      # GNU ld exports every symbol of a DLL that marks none for export, the static
      # runtime's (_Unwind_*, pthread_*) included: a module exports what it marks only.
      target_link_options(${name} PRIVATE -Wl,--exclude-all-symbols)
      set(check ${module_files}/check_frame_pe.sh)
      set(environment "OBJDUMP=${CMAKE_OBJDUMP}")
    endif()
  elseif(NOT APPLE)
    set(script ${module_files}/vrkom.ld)
    target_link_options(${name} PRIVATE "-Wl,-T,${script}" -Wl,-z,relro)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
    set(check ${module_files}/check_frame_elf.sh)
    set(environment "")
  endif()
  if(check)
    add_test(NAME ${name}.frame COMMAND ${check} $<TARGET_FILE:${name}>)
    if(environment)
      set_tests_properties(${name}.frame PROPERTIES ENVIRONMENT "${environment}")
    endif()
  endif()
endfunction()
