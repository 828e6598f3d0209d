#!/usr/bin/env bash
# The installed package serves a project that builds for the platform and C++ ABI that
# the package was built for, and refuses any other at find_package, naming both.
# Usage: platform.sh <build dir> <probe project> <scratch dir> <system> <abi> <cross>
#   <system> and <abi> (GNU or MSVC): what the build was built for; <cross>: 1 when it
#   was cross-compiled.
# The probe project is configured with the build machine's own compiler (Linux, GNU).
# Against a native build's package it is tried as installed, then with the package's
# record changed to another system and to another ABI, as another platform's build
# installed over it would leave it; against a cross build's package as installed.
set -euo pipefail
build=$1; probe=$2; scratch=$3; system=$4; abi=$5; cross=$6
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
config="$scratch/prefix/lib/cmake/VeltraneAdapt/VeltraneAdaptConfig.cmake"
cp "$config" "$config.as-built"
fail=0

# try <case> <system recorded> <abi recorded> <expected: serves or refused>
try() {
  local name=$1 rec_system=$2 rec_abi=$3 expect=$4 out status=0 wanted
  sed -e "s/^set(VeltraneAdapt_SYSTEM_NAME \"$system\")\$/set(VeltraneAdapt_SYSTEM_NAME \"$rec_system\")/" \
      -e "s/^set(VeltraneAdapt_CXX_ABI \"$abi\")\$/set(VeltraneAdapt_CXX_ABI \"$rec_abi\")/" \
      "$config.as-built" >"$config"
  if ! grep -qxF "set(VeltraneAdapt_SYSTEM_NAME \"$rec_system\")" "$config" ||
     ! grep -qxF "set(VeltraneAdapt_CXX_ABI \"$rec_abi\")" "$config"; then
    echo "FAIL: $name: the installed package does not record $system and $abi"
    fail=1
    return
  fi
  rm -rf "$scratch/build"
  out=$(cmake -S "$probe" -B "$scratch/build" -G Ninja -DCMAKE_CXX_COMPILER=c++ \
          -DCMAKE_PREFIX_PATH="$scratch/prefix" 2>&1) || status=$?
  # CMake wraps long messages: compare on one line.
  out=$(echo "$out" | tr '\n' ' ' | tr -s ' ')
  if [ "$expect" = serves ]; then
    wanted="VeltraneAdapt serves $rec_system with the $rec_abi C++ ABI"
    if [ $status -ne 0 ] || [[ "$out" != *"$wanted"* ]]; then
      echo "FAIL: $name: wanted \"$wanted\", got (status $status): $out"
      fail=1
      return
    fi
  else
    wanted="VeltraneAdapt in $scratch/prefix was built for $rec_system with the $rec_abi C++ ABI, and this project builds for Linux with the GNU C++ ABI."
    if [ $status -eq 0 ] || [[ "$out" != *"$wanted"* ]]; then
      echo "FAIL: $name: wanted a refusal \"$wanted\", got (status $status): $out"
      fail=1
      return
    fi
  fi
  echo "$name: $expect"
}

if [ "$cross" = 1 ]; then
  try "a Linux project, a $system ($abi) package" "$system" "$abi" refused
else
  other_abi=MSVC
  [ "$abi" = MSVC ] && other_abi=GNU
  try "as installed" "$system" "$abi" serves
  try "recorded for Windows" Windows "$abi" refused
  try "recorded for the $other_abi ABI" "$system" "$other_abi" refused
fi
exit $fail
