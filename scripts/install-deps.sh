#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when missing.
# Usage: scripts/install-deps.sh [linux|windows|windows-msvc|all]
set -euo pipefail
what=${1:-linux}
# libtbb-dev: the CMake package of Open CASCADE links the TBB libraries by their -dev paths.
# libtinygltf-dev and zlib1g-dev: the scene and the page of veltrane view.
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
          libcli11-dev nlohmann-json3-dev binutils doxygen clang-format
          libocct-data-exchange-dev libocct-ocaf-dev libtbb-dev libtinygltf-dev zlib1g-dev)
# Node.js bundles three.js for the page of veltrane view and runs its browser tests, in
# Debian's Chromium. Each comes from Debian unless one is already on PATH (a Node.js from
# elsewhere brings its own npm, which Debian's would conflict with).
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  command -v google-chrome >/dev/null || packages+=(chromium)
if [ "$what" = windows ] || [ "$what" = all ]; then
  # The cross compiler and its binutils, wine to run the tests, and the GoogleTest
  # sources that the Windows build compiles.
  packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine googletest)
fi
if [ "$what" = windows-msvc ] || [ "$what" = all ]; then
  # The Microsoft-ABI build: Debian's LLVM 14 (clang, lld-link, llvm-lib, llvm-dlltool,
  # llvm-readobj), libc++'s headers, the Windows C runtime headers and import libraries
  # of wine's development package, wine to run the tests, the GoogleTest sources, and
  # what apt-get source and tar need to fetch libc++'s sources.
  packages+=(clang-14 lld-14 llvm-14 libc++-14-dev libwine-dev wine64 wine googletest
             dpkg-dev xz-utils)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The npm packages of the view (three.js, esbuild, playwright-core), as the lock file
# pins them: once, and again when the lock file changes. No browser is downloaded.
view="$(dirname "$0")/../tools/view"
if [ ! -f "$view/node_modules/.package-lock.json" ] ||
   [ "$view/package-lock.json" -nt "$view/node_modules/.package-lock.json" ]; then
  echo "installing the npm packages of tools/view"
  (cd "$view" && npm ci --no-audit --no-fund)
fi
if [ "$what" = windows-msvc ] || [ "$what" = all ]; then
  # libc++'s compiled part is in no binary package: its sources come from the source
  # package of the installed libc++ headers.
  "$(dirname "$0")/fetch-libcxx-source.sh"
fi
