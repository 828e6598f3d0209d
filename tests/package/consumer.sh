#!/usr/bin/env bash
# Builds the module of the module author's guide as its reader would: installs the
# build into a scratch prefix, copies the files that the guide shows into an empty
# folder, configures that with find_package (for Windows, with the toolchain file
# installed with the package), builds it and runs its tests.
# Usage: consumer.sh <build dir> <guide> <module folder> <scratch dir>
#                    [toolchain file name [-Dvar=value...]]
# The guide must show the files of <module folder> (docs/CheckGuideCode.cmake). Without a
# toolchain file, CXX, CXXFLAGS and LDFLAGS pass the build's compiler and flags on; with
# one, the installed toolchain file of that name gives them. The -D arguments go to the
# module's configuration.
set -euo pipefail
build=$1; guide=$2; module=$3; scratch=$4; toolchain=${5:-}
shift $(($# < 5 ? $# : 5))
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
cmake -DGUIDE="$guide" -DMODULE="$module" -DOUT="$scratch/source" \
      -P "$here/../../docs/CheckGuideCode.cmake"
configure=(-S "$scratch/source" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
           -DCMAKE_PREFIX_PATH="$scratch/prefix")
if [ -n "$toolchain" ]; then
  configure+=(-DCMAKE_TOOLCHAIN_FILE="$scratch/prefix/lib/cmake/VeltraneAdapt/toolchain/$toolchain")
  unset CXXFLAGS LDFLAGS
else
  configure+=(-DCMAKE_CXX_COMPILER="${CXX:-c++}")
fi
configure+=("$@")
cmake "${configure[@]}" >"$scratch/configure.log" || { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/build" >"$scratch/build.log" || { cat "$scratch/build.log"; exit 1; }
ctest --test-dir "$scratch/build" --output-on-failure --no-tests=error -V | grep -E '^[0-9]+: |tests passed|tests failed'
