#!/usr/bin/env bash
# The main job: builds the release configuration and loads the adapter module through
# the host's loader, printing what it registered.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh linux
cmake --preset release >/dev/null
cmake --build --preset release
build/release/bin/veltrane-probe "$@"
