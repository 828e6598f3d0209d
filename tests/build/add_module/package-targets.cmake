# The installed package's targets, as its export files make them in the folder that finds
# the package (imported, seen there and below only), and the test kit as the package's
# VeltraneTestKit.cmake makes it in the module's project: an alias of a library compiled
# there, made once in the whole project.
foreach(target Host Adapt StandIn)
  add_library(Veltrane::${target} INTERFACE IMPORTED)
endforeach()
target_link_libraries(Veltrane::Adapt INTERFACE Veltrane::Host)
target_link_libraries(Veltrane::StandIn INTERFACE Veltrane::Host)
if(NOT TARGET Veltrane::TestKit)
  add_library(VeltraneAdapt_TestKit INTERFACE)
  target_link_libraries(VeltraneAdapt_TestKit INTERFACE Veltrane::StandIn)
  add_library(Veltrane::TestKit ALIAS VeltraneAdapt_TestKit)
endif()
