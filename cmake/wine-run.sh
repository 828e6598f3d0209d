#!/usr/bin/env bash
# Runs a Windows program under wine: wine-run.sh <wine> <program> [arguments...].
# The program's standard output is passed on with its CRLF line ends turned into LF, as
# tools that read it on the build machine expect (GoogleTest's test discovery parses the
# test list line by line); the exit status is the program's.
set -o pipefail
wine=$1
shift
"$wine" "$@" | tr -d '\r'
