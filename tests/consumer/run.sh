#!/usr/bin/env bash
# Installs the build into a scratch prefix, builds the ConsumerParts module and its test
# against it with find_package, as a project outside this tree would, and runs its tests.
# Usage: run.sh <build dir> <consumer source> <scratch dir> [toolchain file [-Dvar=value...]]
# Without a toolchain file, CXX, CXXFLAGS and LDFLAGS pass the build's compiler and flags
# on; with one, the toolchain file gives them. The -D arguments go to the consumer's
# configuration.
set -euo pipefail
build=$1; source=$2; scratch=$3; toolchain=${4:-}
shift $(($# < 4 ? $# : 4))
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
configure=(-S "$source" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
           -DCMAKE_PREFIX_PATH="$scratch/prefix")
if [ -n "$toolchain" ]; then
  configure+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  unset CXXFLAGS LDFLAGS
else
  configure+=(-DCMAKE_CXX_COMPILER="${CXX:-c++}")
fi
configure+=("$@")
cmake "${configure[@]}" >"$scratch/configure.log" || { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/build" >"$scratch/build.log" || { cat "$scratch/build.log"; exit 1; }
ctest --test-dir "$scratch/build" --output-on-failure --no-tests=error -V | grep -E '^[0-9]+: |tests passed|tests failed'
