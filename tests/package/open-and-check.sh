#!/usr/bin/env bash
# A module author's loop, from the installed package alone: the module of the guide,
# built against the package, opens in the installed veltrane (tree, show, stat and find
# answer a document of its types as <files dir> expects) and passes veltrane check; and
# each mistake that an author may make, made on purpose in a copy of that module (the
# installed scaffold's copy under a name of its own, with one patch of mistakes/ beside
# this script applied), is found by check, named by the loader or refused by
# veltrane_add_module at configure time. So are a module file cut short, a folder and
# (not on Windows) a FIFO in the module's place. The sound module and the copies that
# build are one CMake project, configured and built once.
# Usage: open-and-check.sh <build dir> <guide> <module folder> <files dir> <scratch dir>
#                          <veltrane's file name> <toolchain file name, or ""> [emulator...]
set -euo pipefail
build=$1; guide=$2; module=$3; files=$4; scratch=$5; program=$6; toolchain=$7
shift 7
emulator=("$@")
here=$(cd "$(dirname "$0")" && pwd)
mistakes=$here/mistakes
source "$here/module-build.sh"
rm -rf "$scratch"
prefix=$scratch/prefix
install_package "$build" "$prefix"
fail=0
if [[ "$program" == *.exe ]]; then
  library() { echo "$1.dll"; }
  separator=";"
else
  library() { echo "lib$1.so"; }
  separator=":"
fi

# The guide's module as its reader copies it, and a copy of it under another name with
# one mistake: the scaffold writes the guide's module as NAME, and the patch, written
# against the guide's names, is renamed as the scaffold renames the files.
sources=$scratch/modules
cmake -DGUIDE="$guide" -DMODULE="$module" -DOUT="$sources/ConsumerParts" \
      -P "$here/../../docs/CheckGuideCode.cmake" >/dev/null
copy() {
  local name=$1 patch=$2
  cmake -DNAME="$name" -DDIR="$sources/$name" \
        -P "$prefix/lib/cmake/VeltraneAdapt/VeltraneNewModule.cmake" >/dev/null
  sed -e "s/ConsumerParts/$name/g" -e "s/Cns/$name/g" "$mistakes/$patch.patch" |
    patch -s -p1 -d "$sources/$name" ||
    { echo "FAIL: $patch.patch does not apply to the guide's module"; exit 1; }
}

# The mistakes that build, each row: the module's name, its patch, and where it shows:
# "check" (a finding of veltrane check, on stdout) or "load" (the loader's refusal, on
# stderr), with what must be said.
rows=(
  "InstanceOnReference|instance-adapter-on-reference|check|InstanceOnReferencePart (root): KORIPrdObject::IsReference: answers IsReference 0 and IsRoot 0 on a reference"
  "WrongBaseType|wrong-base-type|check|WrongBaseTypePartInstance (a.1): KORIPrdObject::GetFatherProduct: answers E_INVALIDARG where an instance has one"
  "MisspeltParent|misspelt-parent|load|it declares the type \"MisspeltParentPart\" under \"PLMCoreRefrence\", which neither the host nor a loaded module declares"
  "ThrowingInstall|throwing-install|load|its install function threw: the licence file is missing"
  "TwoFrames|two-frames|load|it holds 2 module frames"
  "NoFrame|no-frame|load|it holds no module frame: one source of a module ends with KOR_MODULE_FRAME(InstallFunction);"
)
names=(ConsumerParts)
{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(OpenAndCheck LANGUAGES CXX)"
  echo "add_subdirectory(ConsumerParts)"
} >"$sources/CMakeLists.txt"
for row in "${rows[@]}"; do
  IFS='|' read -r name patch _ <<<"$row"
  copy "$name" "$patch"
  names+=("$name")
  echo "add_subdirectory($name)" >>"$sources/CMakeLists.txt"
done
configure_module "$sources" "$scratch/build" "$scratch/configure.log" "$prefix" \
                 ${toolchain:+"$toolchain"} || { cat "$scratch/configure.log"; exit 1; }
# The modules only: their tests are the business of find_package_consumer.
cmake --build "$scratch/build" --target "${names[@]}" >"$scratch/build.log" ||
  { cat "$scratch/build.log"; exit 1; }

# run <out> <module folder> <arguments...>: the installed veltrane, from another folder,
# with the module's folder on KOR_MODULE_PATH; its exit status in $status.
mkdir -p "$scratch/elsewhere"
run() {
  local out=$1 path=$2
  shift 2
  status=0
  (cd "$scratch/elsewhere" &&
   KOR_MODULE_PATH="$path" "${emulator[@]}" "$prefix/bin/$program" "$@" >"$out" 2>"$out.err") ||
    status=$?
  tr -d '\r' <"$out" >"$out.txt"
  tr -d '\r' <"$out.err" >"$out.err.txt"
}

# The sound module: every reading command answers as expected, and check finds nothing.
sound=$scratch/build/ConsumerParts/bin
document=$files/cart.json
for command in "tree" "show wheel.2" "show wheel" "stat" "find wheel*"; do
  expected=$files/$(echo "$command" | tr ' ' '-' | tr -d '*').txt
  out=$scratch/$(basename "$expected" .txt)
  read -r -a arguments <<<"$command"
  run "$out" "$sound" "${arguments[@]}" -f "$document" --module ConsumerParts
  if [ $status -ne 0 ] || ! cmp -s "$out.txt" "$expected"; then
    echo "FAIL: veltrane $command (exit $status) differs from $expected:"
    diff "$expected" "$out.txt" | head -10 || true
    head -3 "$out.err.txt"
    fail=1
  fi
done
run "$scratch/check" "$sound" check -f "$document" --module ConsumerParts
if [ $status -ne 0 ] ||
   ! grep -q "^check: no problem found in 4 types (6 objects, 6 interfaces, " "$scratch/check.txt"; then
  echo "FAIL: veltrane check (exit $status) finds something in the guide's module:"
  head -5 "$scratch/check.txt" "$scratch/check.err.txt"
  fail=1
fi
[ $fail -eq 0 ] && echo "the guide's module: tree, show, stat and find as expected, check finds nothing"

# said <case> <where: check or load> <output file> <what...>: exit 1, and each text there
# (on stdout for check, on stderr for load).
said() {
  local name=$1 where=$2 out=$3 text what
  shift 3
  if [ "$where" = check ]; then text=$out.txt; else text=$out.err.txt; fi
  for what in "$@"; do
    if [ $status -ne 1 ] || ! grep -qF -- "$what" "$text"; then
      echo "FAIL: $name: wanted exit 1 and \"$what\", got exit $status:"
      head -5 "$out.txt" "$out.err.txt"
      fail=1
      return
    fi
  done
  echo "$name: $where: ${*: -1}"
}
for row in "${rows[@]}"; do
  IFS='|' read -r name patch where what <<<"$row"
  run "$scratch/$name" "$scratch/build/$name/bin" check --module "$name"
  if [ "$where" = load ]; then
    said "$name" load "$scratch/$name" "cannot load module $name from " "$what"
  else
    said "$name" check "$scratch/$name" "$what"
  fi
done

# Files in the module's place: what the system would crash or hang on is told in words.
faulty=$scratch/faulty
mkdir -p "$faulty"
good=$sound/$(library ConsumerParts)
head -c $(($(stat -c %s "$good") / 2)) "$good" >"$faulty/$(library CutShort)"
mkdir "$faulty/$(library Folder)"
file_rows=(
  "CutShort|the file is cut short"
  "Folder|it is a directory, not a module library"
)
if [ ${#emulator[@]} -eq 0 ]; then
  mkfifo "$faulty/$(library Fifo)"
  file_rows+=("Fifo|it is not a regular file (a FIFO, a device or a socket), not a module library")
fi
for row in "${file_rows[@]}"; do
  IFS='|' read -r name what <<<"$row"
  run "$scratch/$name" "$faulty$separator$sound" check --module "$name"
  said "$name" load "$scratch/$name" "cannot load module $name from " "$what"
done

# Linking the test kit into the module stops its configuration, naming both.
copy LinksTestKit links-test-kit
if configure_module "$sources/LinksTestKit" "$scratch/links-test-kit" \
                    "$scratch/links-test-kit.log" "$prefix" ${toolchain:+"$toolchain"}; then
  echo "FAIL: a module that links the test kit configures"
  fail=1
elif ! tr -s ' \n' '  ' <"$scratch/links-test-kit.log" |
     grep -qF "LinksTestKit links Veltrane::TestKit: a module links the host's interfaces"; then
  echo "FAIL: LinksTestKit: the configuration stops without saying why:"
  tail -15 "$scratch/links-test-kit.log"
  fail=1
else
  echo "LinksTestKit: configure: LinksTestKit links Veltrane::TestKit"
fi
exit $fail
