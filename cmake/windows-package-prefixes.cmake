# Included by the toolchain files of the Windows builds, after they set
# CMAKE_FIND_ROOT_PATH: packages built for Windows and installed under a prefix given on
# CMAKE_PREFIX_PATH (a VeltraneAdapt installed from a Windows build, say) are found there.
# A search path that already lies under a root is searched as it is, not under the cross
# compiler's root; the build machine's own packages stay out of reach.
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
endforeach()
if(DEFINED ENV{CMAKE_PREFIX_PATH})
  string(REPLACE ":" ";" env_prefixes "$ENV{CMAKE_PREFIX_PATH}")
  list(APPEND CMAKE_FIND_ROOT_PATH ${env_prefixes})
endif()
