#!/usr/bin/env bash
# Runs a Windows program under wine: wine-run.sh <wine> <program> [arguments...].
# The program's standard output is passed on with its CRLF line ends turned into LF, as
# tools that read it on the build machine expect (GoogleTest's test discovery parses the
# test list line by line); the exit status is the program's.
set -o pipefail
wine=$1
shift
# Address-space randomisation is off for the program (setarch -R): now and then the
# kernel puts a mapping where wine must place the shared user data page, and wine then
# exits with code 1 before the program starts, with no output ("failed to map the
# shared user data: c0000018" on its err channel), about once in a few thousand starts.
setarch "$(uname -m)" -R "$wine" "$@" | tr -d '\r'
