# cmake -DGUIDE=<guide.md> -DMODULE=<folder> -DCHECK=<CheckGuideCode.cmake> -DSCRATCH=<dir>
#       -P GuideCheckCases.cmake
# The guide check refuses a guide that leaves a file of the module out, shows one
# otherwise than it is, shows one twice or shows a file that the module does not have,
# and names the file. Each case is the real guide changed in one place.
cmake_minimum_required(VERSION 3.25)
file(READ "${GUIDE}" guide)
set(file "src/CnsPartInstanceObject.cpp")
set(marker "File `${file}`:\n")
string(REGEX MATCH "File `src/CnsPartInstanceObject\\.cpp`:\n\n```[a-z]*\n[^`]*```\n" shown "${guide}")
if(NOT shown)
  message(FATAL_ERROR "${GUIDE} does not show ${file} as these cases expect")
endif()

set(cases "left out" "changed" "shown twice" "not the module's")
set(expected_left_out "does not show ${file} of ")
set(expected_changed "the code shown for ${file} is not that file's")
set(expected_shown_twice "${file} is shown twice")
set(expected_not_the_module_s "src/CnsPartInstanceObjekt.cpp is not a file of ")
foreach(case IN LISTS cases)
  if(case STREQUAL "left out")
    string(REPLACE "${marker}" "The same again:\n" changed "${guide}")
  elseif(case STREQUAL "changed")
    string(REGEX REPLACE "^([^\n]*\n\n```[a-z]*\n)" "\\1// one more line\n" block "${shown}")
    string(REPLACE "${shown}" "${block}" changed "${guide}")
  elseif(case STREQUAL "shown twice")
    set(changed "${guide}\n${shown}")
  else()
    string(REPLACE "${marker}" "File `src/CnsPartInstanceObjekt.cpp`:\n" changed "${guide}")
  endif()
  string(MAKE_C_IDENTIFIER "${case}" id)
  set(wanted "${expected_${id}}")
  set(changed_guide "${SCRATCH}/${id}.md")
  file(WRITE "${changed_guide}" "${changed}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DGUIDE=${changed_guide} -DMODULE=${MODULE}
                          -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " out "${out}")
  string(FIND "${out}" "${wanted}" at)
  if(result EQUAL 0 OR at EQUAL -1)
    message(SEND_ERROR "${file} ${case}: wanted the check to fail with \"${wanted}\", "
                       "it ended with ${result}: ${out}")
  else()
    message(STATUS "${file} ${case}: refused")
  endif()
endforeach()
