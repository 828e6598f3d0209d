#!/usr/bin/env bash
# Runs every test: the layout of the sources, the release build, the clang++ build, the
# address/undefined/leak and thread sanitizer builds, bounded fuzzing runs, then the two
# Windows builds with their tests under wine: mingw-w64 (g++'s ABI) and clang in the
# Microsoft C++ ABI.
# Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh linux
echo "== format"
# Every tracked C++ source as clang-format lays it out with the .clang-format that
# applies to it (the repository's, or the Windows shims' own). A source that differs
# fails the run by name; clang-format -i on it is the fix.
mapfile -d '' sources < <(git ls-files -z -- '*.cpp' '*.h')
if ! format_report=$(clang-format --dry-run -Werror "${sources[@]}" 2>&1); then
  echo "not formatted as .clang-format says (clang-format -i FILE):"
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$format_report" | cut -d: -f1 | sort -u
  exit 1
fi
echo "${#sources[@]} sources formatted"
for preset in release clang asan tsan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
echo "== fuzz"
# The JSON reader and the session builder under libFuzzer (clang, address and
# undefined-behaviour sanitizers, leak checks) for a bounded time, from the seed corpus
# and the bad-input files; then our own STEP scanner, and the STEP import through Open
# CASCADE, the same way. Any crash, leak or sanitizer report fails the run; the input that
# caused it is left in build/fuzz/. The three share the time that two had.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# fuzz TARGET DICT LOG SEEDS...: runs build/fuzz/bin/TARGET for 40 s from the seeds into a
# fresh corpus; a finding prints the end of its log (build/fuzz/LOG) and fails the run.
fuzz() {
  local target=$1 dict=$2 log=build/fuzz/$3
  shift 3
  local corpus
  corpus=$(mktemp -d)
  if ! "build/fuzz/bin/$target" -max_total_time=40 -dict="$dict" \
         -artifact_prefix="build/fuzz/$target-" "$corpus" "$@" >"$log" 2>&1; then
    tail -60 "$log"
    echo "fuzzing $target found a fault (log: $log)"
    exit 1
  fi
  rm -rf "$corpus"
  grep -E '^Done [0-9]+ runs' "$log" || true
}
fuzz veltrane_document_fuzzer tests/fuzz/document.dict fuzz.log tests/fuzz/corpus tests/veltrane/bad
fuzz veltrane_step_scanner_fuzzer tests/fuzz/step.dict scanner-fuzz.log tests/step/files tests/veltrane/bad
# Open CASCADE's model leaks on malformed input are suppressed (tests/fuzz/step.lsan says
# why); the allocator's quarantine is kept small, since every input forks a child that
# parses it first.
ASAN_OPTIONS=quarantine_size_mb=8 LSAN_OPTIONS=suppressions=tests/fuzz/step.lsan:print_suppressions=0 \
  fuzz veltrane_step_fuzzer tests/fuzz/step.dict step-fuzz.log tests/step/files tests/veltrane/bad
echo "fuzzing: no crash, leak or sanitizer report"
echo "== windows"
windows_start=$(date +%s)
scripts/install-deps.sh windows
# Wine keeps its state in a prefix inside the build tree (the windows test preset uses the
# same). It is initialised once, quietly, with no display or input, and without the Mono
# and Gecko add-ons (which wine would offer to download), so that no test waits for it.
export WINEPREFIX="$PWD/build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; } ||
       command -v wine)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p build
  echo "initialising the wine prefix $WINEPREFIX"
  "$wine" wineboot -i </dev/null >/dev/null 2>&1
  "$wineserver" -w
fi
# One wine server for every test process of both Windows builds: a process then starts
# in well under a second instead of several. The server and wine's own services
# (services.exe, winedevice.exe, ...), which the first program of a server starts and
# which live as long as the server, are started here with their standard streams
# detached: started by a test, they would inherit ctest's output pipe, hold it open for
# ever and keep ctest waiting. wineserver -p puts itself in the background.
# A server already running for this prefix (started by hand, say) serves as well.
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
"$wine" wineboot </dev/null >/dev/null 2>&1
trap '"$wineserver" -k 2>/dev/null || true' EXIT
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows
echo "windows build and tests: $(($(date +%s) - windows_start)) s"
echo "== windows-msvc"
msvc_start=$(date +%s)
scripts/install-deps.sh windows-msvc
cmake --preset windows-msvc >/dev/null
cmake --build --preset windows-msvc
ctest --preset windows-msvc
echo "windows-msvc build and tests: $(($(date +%s) - msvc_start)) s"
echo "all test presets passed"
