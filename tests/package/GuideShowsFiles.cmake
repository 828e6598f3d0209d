# cmake -DGUIDE=<guide.md> -DDIR=<folder> -DFILES=<name;...> -P GuideShowsFiles.cmake
# The guide shows each file of FILES in DIR whole, as it is: the document of the guide's
# module and veltrane's answers on it, as the package test expects them.
cmake_minimum_required(VERSION 3.25)
file(READ "${GUIDE}" guide)
set(failed FALSE)
foreach(name IN LISTS FILES)
  file(READ "${DIR}/${name}" text)
  string(FIND "${guide}" "\n${text}```\n" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${GUIDE} does not show ${DIR}/${name} as it is")
    set(failed TRUE)
  endif()
endforeach()
if(NOT failed)
  message(STATUS "the guide shows ${FILES} of ${DIR}, each as it is")
endif()
