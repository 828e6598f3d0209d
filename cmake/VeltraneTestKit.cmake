# Veltrane::TestKit: the host's test kit, compiled by the project that tests its module,
# from the sources that the package installs. The kit's functions take and give
# std::function, std::string and std::vector; compiled here, those are the project's
# own (its compiler's and standard library's), the same as in the tests that call them,
# and the kit meets the host and the stand-in only through their exports, which carry
# the host's own types. A prebuilt kit would tie every module's tests to the standard
# library that built the package.
#
# Included by VeltraneAdaptConfig.cmake for the component TestKit, after the stand-in's
# imported target Veltrane::StandIn, with VeltraneAdapt_TESTKIT_SOURCE_DIR and
# VeltraneAdapt_TESTKIT_INCLUDE_DIR set. Built only for what links it.
if(TARGET Veltrane::TestKit)
  return()
endif()
file(GLOB _veltrane_testkit_sources "${VeltraneAdapt_TESTKIT_SOURCE_DIR}/*.cpp")
add_library(VeltraneAdapt_TestKit STATIC EXCLUDE_FROM_ALL ${_veltrane_testkit_sources})
add_library(Veltrane::TestKit ALIAS VeltraneAdapt_TestKit)
target_include_directories(VeltraneAdapt_TestKit PUBLIC "${VeltraneAdapt_TESTKIT_INCLUDE_DIR}")
target_link_libraries(VeltraneAdapt_TestKit PUBLIC Veltrane::StandIn)
target_compile_features(VeltraneAdapt_TestKit PUBLIC cxx_std_17)
unset(_veltrane_testkit_sources)
