#!/usr/bin/env bash
# The main job: builds the release configuration and runs `veltrane tree` on the
# embedded sample: the command loads the adapter library and the example module through
# the host's loader and prints the expanded tree through the adapters. Further arguments
# go to the command (for instance --json, or -f FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh linux
cmake --preset release >/dev/null
cmake --build --preset release
build/release/bin/veltrane tree "$@"
