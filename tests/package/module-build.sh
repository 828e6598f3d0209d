# The machinery of the package tests that build a module as its author would, sourced by
# consumer.sh and scaffold.sh:
#   install_package <build dir> <prefix>
#   build_module <source> <scratch dir> <prefix> [toolchain file name [-Dvar=value...]]
# build_module configures <source> with find_package against <prefix> (for Windows, with
# the toolchain file of that name installed with the package), builds it into
# <scratch dir>/build and runs its tests. Without a toolchain file, CXX, CXXFLAGS and
# LDFLAGS pass the build's compiler and flags on; with one, the installed toolchain file
# gives them. The -D arguments go to the module's configuration.

install_package() {
  cmake --install "$1" --prefix "$2" >/dev/null
}

build_module() {
  local source=$1 scratch=$2 prefix=$3 toolchain=${4:-}
  shift $(($# < 4 ? $# : 4))
  local configure=(-S "$source" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
                   -DCMAKE_PREFIX_PATH="$prefix")
  if [ -n "$toolchain" ]; then
    configure+=(-DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/VeltraneAdapt/toolchain/$toolchain")
    unset CXXFLAGS LDFLAGS
  else
    configure+=(-DCMAKE_CXX_COMPILER="${CXX:-c++}")
  fi
  configure+=("$@")
  cmake "${configure[@]}" >"$scratch/configure.log" || { cat "$scratch/configure.log"; return 1; }
  cmake --build "$scratch/build" >"$scratch/build.log" || { cat "$scratch/build.log"; return 1; }
  ctest --test-dir "$scratch/build" --output-on-failure --no-tests=error -V |
    grep -E '^[0-9]+: |tests passed|tests failed'
}
