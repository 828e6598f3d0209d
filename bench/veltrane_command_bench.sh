#!/usr/bin/env bash
# What the whole command costs on a generated wide document (bench/README.md): the wall
# time and the peak resident memory (/usr/bin/time's %e and %M) of `veltrane stat` and
# `veltrane refs` on one root holding N instances of N/10 leaf references, on one core
# (taskset). Run by hand, never by ctest: at N = 10^7 the document is 1.7 GB, written once
# to the folder given (the temporary folder by default) and kept for later runs.
#
# Usage: bench/veltrane_command_bench.sh [BUILD_DIR [N [CPU [FOLDER]]]]
#        (defaults: build/release, 10000000, 0, $TMPDIR or /tmp)
set -eu
build=${1:-build/release}
n=${2:-10000000}
cpu=${3:-0}
folder=${4:-${TMPDIR:-/tmp}}
veltrane=$build/bin/veltrane
generator=$build/bin/wide_document_generator
for tool in "$veltrane" "$generator"; do
  [ -x "$tool" ] || { echo "no $tool: build the release preset first" >&2; exit 2; }
done

file=$folder/veltrane-wide-$n.json
if [ ! -f "$file" ]; then
  "$generator" "$n" "$file.part" >/dev/null
  mv "$file.part" "$file"
fi
echo "document: $file, $(stat -c %s "$file") bytes, $n instances"

answer=$(mktemp)
trap 'rm -f "$answer"' EXIT
for command in stat refs; do
  taskset -c "$cpu" /usr/bin/time -f "$command: %e s wall, %M KiB peak resident" \
    "$veltrane" -f "$file" "$command" >"$answer"
  # The answer is right, or the figures say nothing.
  case $command in
    stat) grep -Eq "^  instances +$n\$" "$answer" ||
            { echo "stat answered wrong:" >&2; cat "$answer" >&2; exit 1; } ;;
    refs) lines=$(wc -l <"$answer")
          [ "$lines" -eq $((n / 10 + 1)) ] ||
            { echo "refs answered $lines lines, wanted $((n / 10 + 1))" >&2; exit 1; } ;;
  esac
done
