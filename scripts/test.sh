#!/usr/bin/env bash
# Runs every test: the release build, the clang++ build, then the address/undefined/leak
# and thread sanitizer builds. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh linux
for preset in release clang asan tsan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
echo "all test presets passed"
