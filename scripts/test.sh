#!/usr/bin/env bash
# Runs every test: the release build, the clang++ build, the address/undefined/leak and
# thread sanitizer builds, then the Windows build (mingw-w64) with its tests under wine.
# Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh linux
for preset in release clang asan tsan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
echo "== windows"
windows_start=$(date +%s)
scripts/install-deps.sh windows
# Wine keeps its state in a prefix inside the build tree (the windows test preset uses the
# same). It is initialised once, quietly, with no display or input, and without the Mono
# and Gecko add-ons (which wine would offer to download), so that no test waits for it.
export WINEPREFIX="$PWD/build/wine-prefix" WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine=$(command -v wine64 || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; } ||
         command -v wine)
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
  mkdir -p build
  echo "initialising the wine prefix $WINEPREFIX"
  WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot -i </dev/null >/dev/null 2>&1
  "$wineserver" -w
fi
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows
echo "windows build and tests: $(($(date +%s) - windows_start)) s"
echo "all test presets passed"
