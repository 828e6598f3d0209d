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
build=$1; guide=$2; module=$3; scratch=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/module-build.sh"
rm -rf "$scratch"
install_package "$build" "$scratch/prefix"
cmake -DGUIDE="$guide" -DMODULE="$module" -DOUT="$scratch/source" \
      -P "$here/../../docs/CheckGuideCode.cmake"
build_module "$scratch/source" "$scratch" "$scratch/prefix" "$@"
