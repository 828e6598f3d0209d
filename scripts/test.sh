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
fuzz_corpus=$(mktemp -d)
if ! build/fuzz/bin/veltrane_document_fuzzer -max_total_time=40 -dict=tests/fuzz/document.dict \
       -artifact_prefix=build/fuzz/ "$fuzz_corpus" tests/fuzz/corpus tests/veltrane/bad \
       >build/fuzz/fuzz.log 2>&1; then
  tail -60 build/fuzz/fuzz.log
  echo "fuzzing found a fault (log: build/fuzz/fuzz.log)"
  exit 1
fi
rm -rf "$fuzz_corpus"
grep -E '^Done [0-9]+ runs' build/fuzz/fuzz.log || true
# Our own STEP scanner and the structure rules, from the small STEP files.
fuzz_corpus=$(mktemp -d)
if ! build/fuzz/bin/veltrane_step_scanner_fuzzer -max_total_time=40 -dict=tests/fuzz/step.dict \
       -artifact_prefix=build/fuzz/scanner- "$fuzz_corpus" tests/step/files tests/veltrane/bad \
       >build/fuzz/scanner-fuzz.log 2>&1; then
  tail -60 build/fuzz/scanner-fuzz.log
  echo "fuzzing the STEP scanner found a fault (log: build/fuzz/scanner-fuzz.log)"
  exit 1
fi
rm -rf "$fuzz_corpus"
grep -E '^Done [0-9]+ runs' build/fuzz/scanner-fuzz.log || true
# The STEP import through Open CASCADE (its parser, the check list, the structure reader)
# from the small STEP files. Leaks of Open CASCADE's own model on malformed input are
# suppressed (tests/fuzz/step.lsan says why); the allocator's quarantine is kept small,
# since every input forks a child that parses it first.
fuzz_corpus=$(mktemp -d)
if ! ASAN_OPTIONS=quarantine_size_mb=8 \
     LSAN_OPTIONS=suppressions=tests/fuzz/step.lsan:print_suppressions=0 \
     build/fuzz/bin/veltrane_step_fuzzer -max_total_time=40 -dict=tests/fuzz/step.dict \
       -artifact_prefix=build/fuzz/step- "$fuzz_corpus" tests/step/files tests/veltrane/bad \
       >build/fuzz/step-fuzz.log 2>&1; then
  tail -60 build/fuzz/step-fuzz.log
  echo "fuzzing the STEP import found a fault (log: build/fuzz/step-fuzz.log)"
  exit 1
fi
rm -rf "$fuzz_corpus"
grep -E '^Done [0-9]+ runs' build/fuzz/step-fuzz.log || true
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
