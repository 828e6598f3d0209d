# The built programs of a Windows build (tests, test discovery, custom commands) run
# under wine. Debian's wine64 package installs its loader outside PATH; the wine package
# adds the /usr/bin/wine wrapper, which picks wine64 when no 32-bit wine is installed.
# wine-run.sh calls it and gives the programs' output Unix line ends.
# VELTRANE_WINE_DEPS_TARGET names the install-deps.sh target that brings wine.
find_program(VELTRANE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VELTRANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${VELTRANE_WINE})
else()
  message(WARNING "wine not found (scripts/install-deps.sh ${VELTRANE_WINE_DEPS_TARGET} "
                  "installs it): the Windows build cannot run its tests")
endif()
