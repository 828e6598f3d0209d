#!/usr/bin/env bash
# A new module in one command, from the installed package alone: the installed scaffold
# refuses what would not make a sound module, each with its reason and leaving the folder
# as it was, then writes a module under a new name into a folder that does not exist,
# which is configured with find_package (for Windows, with the installed toolchain
# file), built and tested: its test loads it through the host's loader and checks its
# adapters with the test kit.
# Usage: scaffold.sh <build dir> <scratch dir> [toolchain file name [-Dvar=value...]]
set -euo pipefail
build=$1; scratch=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/module-build.sh"
rm -rf "$scratch"
prefix=$scratch/prefix
install_package "$build" "$prefix"
scaffold=$prefix/lib/cmake/VeltraneAdapt/VeltraneNewModule.cmake
fail=0

# Folders the refusals are tried on: one that holds a file of the author's, and a file.
mkdir -p "$scratch/taken"
echo "mine" >"$scratch/taken/notes.txt"
echo "mine" >"$scratch/a-file"

# What the scratch folder holds besides the prefix: each entry with its size and time, and
# nothing of the folder above it, which other tests change meanwhile.
contents() {
  find "$scratch" -path "$scratch/prefix" -prune -o -printf '%P %y %s %T@\n' | sort
}

# refused <case> <NAME, or - for none> <DIR> <what the message says>
refused() {
  local name=$1 module=$2 dir=$3 said=$4 out before after args=()
  [ "$module" = - ] || args+=(-DNAME="$module")
  args+=(-DDIR="$dir")
  before=$(contents)
  if out=$(cmake "${args[@]}" -P "$scaffold" 2>&1); then
    echo "FAIL: $name: the scaffold wrote a module"; fail=1; return
  fi
  out=$(echo "$out" | tr -s ' \n' '  ')
  case "$out" in
    *"VeltraneNewModule: $said"*) ;;
    *) echo "FAIL: $name: wanted \"$said\", got: $out"; fail=1 ;;
  esac
  after=$(contents)
  [ "$before" = "$after" ] || { echo "FAIL: $name: the scaffold changed $scratch"; fail=1; }
}

new=$scratch/new
refused "not an identifier"  My-Parts      "$new" '"My-Parts" is not a C++ identifier'
refused "a digit first"      2Parts        "$new" '"2Parts" is not a C++ identifier'
refused "empty"              ""            "$new" '"" is not a C++ identifier'
refused "a keyword"          namespace     "$new" '"namespace" is a C++ keyword'
refused "reserved"           _Parts        "$new" '"_Parts" is an identifier that C++ reserves'
refused "reserved inside"    My__Parts     "$new" '"My__Parts" is an identifier that C++ reserves'
refused "the host's prefix"  KORParts      "$new" '"KORParts" starts with KOR'
refused "a library's name"   veltraneADAPT "$new" '"veltraneADAPT" is the name of a library of the package'
refused "no name"            -             "$new" "give the module's name and its folder"
refused "a folder in use"    MyParts       "$scratch/taken" "$scratch/taken is not empty (it holds notes.txt"
refused "a file"             MyParts       "$scratch/a-file" "$scratch/a-file is a file, not a folder"

cmake -DNAME=ScaffoldParts -DDIR="$scratch/source" -P "$scaffold" >"$scratch/scaffold.log" ||
  { cat "$scratch/scaffold.log"; exit 1; }
grep -q "cmake -S $scratch/source" "$scratch/scaffold.log" ||
  { echo "FAIL: the scaffold says not how to configure the module:"; cat "$scratch/scaffold.log"; fail=1; }
if grep -rq "Cns\|ConsumerParts" "$scratch/source"; then
  echo "FAIL: the scaffold left the guide's names in:"; grep -rn "Cns\|ConsumerParts" "$scratch/source"
  fail=1
fi
ls -a "$scratch" | grep -q '\.new-' && { echo "FAIL: the scaffold left its staging folder"; fail=1; }
build_module "$scratch/source" "$scratch" "$prefix" "$@"
# Listed whole before it is searched: grep -q would stop reading early, and the listing,
# cut off, would fail the pipe.
listed=$(ctest --test-dir "$scratch/build" -N)
grep -q "ScaffoldPartsTest" <<<"$listed" ||
  { echo "FAIL: the module's test is not ScaffoldPartsTest"; fail=1; }
exit $fail
