#!/usr/bin/env bash
# Checks the built adapter DLL from outside with the mingw-w64 binutils (objdump):
# - its module frame (check_frame_pe.sh), with RegisterVeltraneAdapt's registration
#   function in the table and unexported;
# - the two free functions are exported under their plain, undecorated names;
# - every exported class has its constructor, destructor and virtual table exported.
# Usage: check_pe.sh <dll> [classes file]; OBJDUMP names the objdump to use.
set -u
dll=$1
classes=${2:-$(dirname "$0")/exported_classes.txt}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
fail=0
problem() { echo "FAIL: $*"; fail=1; }

# The module frame, with the library's registration function.
"$(dirname "$0")/../../cmake/module/check_frame_pe.sh" "$dll" RegisterVeltraneAdapt || fail=1

private=$("$objdump" -p "$dll") || { echo "FAIL: $objdump cannot read $dll"; exit 1; }
exports=$(echo "$private" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  awk '/^\t\[/ { print $NF }')
[ -n "$exports" ] || problem "no export table"
for f in CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl QUENTARO_ZPI2_INTERNAL_VeltraneAdapt; do
  echo "$exports" | grep -qx "$f" || problem "$f is not exported under its plain name"
done
# The recursive step of the product children walk is private but exported with its class.
echo "$exports" | grep -qE "_ZN29KORPhyPrdProductChildrenAdapt27RecGetAllChildrenReferences" ||
  problem "KORPhyPrdProductChildrenAdapt::RecGetAllChildrenReferences is not exported"

while read -r cls; do
  case "$cls" in '' | '#'*) continue ;; esac
  mangled="${#cls}$cls"
  echo "$exports" | grep -qE "^_ZN${mangled}C[12]E" || problem "$cls: no exported constructor"
  echo "$exports" | grep -qE "^_ZN${mangled}D[12]Ev\$" || problem "$cls: no exported destructor"
  echo "$exports" | grep -qE "^_ZTV${mangled}\$" || problem "$cls: no exported virtual table"
done <"$classes"

[ $fail -eq 0 ] && echo "binary checks passed: $dll"
exit $fail
