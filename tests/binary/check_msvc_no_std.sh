#!/usr/bin/env bash
# Checks that no export of the given Microsoft-ABI DLLs names a type of the C++ standard
# library (a decoration with the scope @std@@): what crosses the host's interfaces and
# the library's is the host's own types, so that the standard library that built a DLL
# does not decide its ABI.
# Usage: check_msvc_no_std.sh <dll>...; LLVM_BIN names the folder of llvm-readobj.
set -u
bin=${LLVM_BIN:-/usr/lib/llvm-14/bin}
fail=0
for dll in "$@"; do
  exports=$("$bin/llvm-readobj" --coff-exports "$dll" | awk '$1 == "Name:" && NF == 2 { print $2 }') ||
    { echo "FAIL: cannot read $dll"; fail=1; continue; }
  [ -n "$exports" ] || { echo "FAIL: $dll exports nothing"; fail=1; continue; }
  std=$(echo "$exports" | grep -F '@std@@')
  if [ -n "$std" ]; then
    echo "FAIL: $dll exports $(echo "$std" | wc -l) names with standard-library types, such as:"
    echo "$std" | head -5
    fail=1
  fi
done
[ $fail -eq 0 ] && echo "no standard-library types in the exports of: $*"
exit $fail
