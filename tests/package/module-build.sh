# The machinery of the package tests that build a module as its author would, sourced by
# consumer.sh, scaffold.sh and open-and-check.sh:
#   install_package <build dir> <prefix>
#   configure_module <source> <binary dir> <log> <prefix> [toolchain file name [-Dvar=value...]]
#   build_module <source> <scratch dir> <prefix> [toolchain file name [-Dvar=value...]]
# configure_module configures <source> into <binary dir> with find_package against
# <prefix> (for Windows, with the toolchain file of that name installed with the
# package), its output in <log>. Without a toolchain file, CXX, CXXFLAGS and LDFLAGS pass
# the build's compiler and flags on; with one, the installed toolchain file gives them.
# The -D arguments go to the module's configuration. build_module configures <source>
# that way into <scratch dir>/build, builds it and runs its tests.

install_package() {
  cmake --install "$1" --prefix "$2" >/dev/null
}

configure_module() {
  local source=$1 binary=$2 log=$3 prefix=$4 toolchain=${5:-}
  shift $(($# < 5 ? $# : 5))
  local configure=(-S "$source" -B "$binary" -G Ninja -DCMAKE_BUILD_TYPE=Release
                   -DCMAKE_PREFIX_PATH="$prefix")
  if [ -n "$toolchain" ]; then
    configure+=(-DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/VeltraneAdapt/toolchain/$toolchain")
  else
    configure+=(-DCMAKE_CXX_COMPILER="${CXX:-c++}")
  fi
  configure+=("$@")
  if [ -n "$toolchain" ]; then
    (unset CXXFLAGS LDFLAGS; cmake "${configure[@]}") >"$log" 2>&1
  else
    cmake "${configure[@]}" >"$log" 2>&1
  fi
}

build_module() {
  local source=$1 scratch=$2 prefix=$3
  shift 3
  configure_module "$source" "$scratch/build" "$scratch/configure.log" "$prefix" "$@" ||
    { cat "$scratch/configure.log"; return 1; }
  cmake --build "$scratch/build" >"$scratch/build.log" || { cat "$scratch/build.log"; return 1; }
  ctest --test-dir "$scratch/build" --output-on-failure --no-tests=error -V |
    grep -E '^[0-9]+: |tests passed|tests failed'
}
