#!/usr/bin/env bash
# Checks that no export of the given DLLs names a type of the C++ standard library: what
# crosses the exports of the host, the stand-in and the library is the host's own types,
# so that the standard library that built a DLL does not decide its ABI, and a module
# built with another one links them.
# - Microsoft ABI: a decoration with the scope @std@@, from llvm-readobj's export list.
# - mingw-w64 (Itanium ABI): a name that c++filt demangles to one with std::, from
#   objdump's export table (when OBJDUMP names the objdump to use; c++filt beside it).
# Usage: check_exports_without_std.sh <dll>...; LLVM_BIN names the folder of llvm-readobj.
set -u
bin=${LLVM_BIN:-/usr/lib/llvm-14/bin}
objdump=${OBJDUMP:-}
fail=0

# The exported names of a DLL, one per line.
exports_of() {
  if [ -n "$objdump" ]; then
    "$objdump" -p "$1" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[/ { print $NF }'
  else
    "$bin/llvm-readobj" --coff-exports "$1" | awk '$1 == "Name:" && NF == 2 { print $2 }'
  fi
}
# The exports among them that name a standard-library type, as the toolchain writes them.
std_names() {
  if [ -n "$objdump" ]; then
    "${objdump%objdump}c++filt" | grep -F 'std::'
  else
    grep -F '@std@@'
  fi
}

for dll in "$@"; do
  exports=$(exports_of "$dll") || { echo "FAIL: cannot read $dll"; fail=1; continue; }
  [ -n "$exports" ] || { echo "FAIL: $dll exports nothing"; fail=1; continue; }
  std=$(echo "$exports" | std_names)
  if [ -n "$std" ]; then
    echo "FAIL: $dll exports $(echo "$std" | wc -l) names with standard-library types, such as:"
    echo "$std" | head -5
    fail=1
  fi
done
[ $fail -eq 0 ] && echo "no standard-library types in the exports of: $*"
exit $fail
