#!/usr/bin/env bash
# The installed package in its three components, and the installed veltrane run from
# the prefix alone: Development holds no program and no reference, Tools adds veltrane
# (with its STEP reader where the build has one) and the example module it loads, Docs
# the reference. veltrane, run from another folder with no KOR_MODULE_PATH, answers
# tree on its embedded sample as the build's own does, loads the host's libraries and
# the modules from the prefix (seen through the dynamic loader on Linux), and reads a
# STEP file through the installed reader.
# Usage: tools.sh <build dir> <scratch dir> <veltrane's file name> <golden tree output>
#                 <STEP file, or "none"> <1 when the build makes the reference> [emulator...]
set -euo pipefail
build=$1; scratch=$2; program=$3; golden=$4; step=$5; reference=$6
shift 6
emulator=("$@")
prefix=$scratch/prefix
fail=0
rm -rf "$scratch"
mkdir -p "$scratch/elsewhere"

install() { cmake --install "$build" --prefix "$prefix" --component "$1" >/dev/null; }
have() { [ -e "$prefix/$1" ]; }
# run <output file> <arguments...>: the installed veltrane, from another folder.
run() {
  local out=$1
  shift
  (cd "$scratch/elsewhere" &&
   env -u KOR_MODULE_PATH -u VELTRANE_STEP_READER "${emulator[@]}" "$prefix/bin/$program" "$@" \
     >"$out" 2>"$out.err") || { echo "FAIL: veltrane $* exited with $?: $(cat "$out.err")"; fail=1; }
}

install Development
for file in "bin/$program" share/doc/VeltraneAdapt/reference/index.html; do
  have "$file" && { echo "FAIL: component Development installs $file"; fail=1; }
done
install Tools
have "bin/$program" || { echo "FAIL: component Tools installs no bin/$program"; exit 1; }
install Docs
if [ "$reference" = 1 ] && ! have share/doc/VeltraneAdapt/reference/index.html; then
  echo "FAIL: component Docs installs no share/doc/VeltraneAdapt/reference/index.html"; fail=1
fi

run "$scratch/tree.txt" tree
tr -d '\r' <"$scratch/tree.txt" | cmp -s - "$golden" ||
  { echo "FAIL: the installed veltrane's tree differs from $golden:"; head -5 "$scratch/tree.txt"; fail=1; }

if [ ${#emulator[@]} -eq 0 ] && [ "$(uname -s)" = Linux ]; then
  # Every library of this project that the run initialises comes from the prefix.
  (cd "$scratch/elsewhere" && env -u KOR_MODULE_PATH LD_DEBUG=libs "$prefix/bin/$program" tree \
     2>"$scratch/loaded.txt" >/dev/null)
  loaded=$(sed -n 's/.*calling init: //p' "$scratch/loaded.txt" | grep -E 'KORHost|Veltrane' || true)
  for library in libKORHost.so libKORHostStandIn.so libVeltraneAdapt.so libVeltraneExample.so; do
    echo "$loaded" | grep -q "/$library\$" || { echo "FAIL: veltrane did not load $library"; fail=1; }
  done
  outside=$(echo "$loaded" | grep -v "^$prefix/" || true)
  [ -z "$outside" ] || { echo "FAIL: veltrane loaded from outside the prefix: $outside"; fail=1; }
fi

if [ "$step" != none ]; then
  have "bin/veltrane-step-reader" || { echo "FAIL: component Tools installs no STEP reader"; fail=1; }
  run "$scratch/step.txt" stat -f "$step"
  grep -q '^  references ' "$scratch/step.txt" ||
    { echo "FAIL: the installed veltrane read no structure from $step:"; cat "$scratch/step.txt"; fail=1; }
elif have "bin/veltrane-step-reader"; then
  echo "FAIL: a build without STEP installs a STEP reader"; fail=1
fi
[ $fail -eq 0 ] && echo "installed veltrane: tree as built$([ "$step" = none ] || echo ", STEP read")"
exit $fail
