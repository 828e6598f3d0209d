#!/usr/bin/env bash
# Checks the built adapter library from outside with the binutils tools:
# - its module frame (check_frame_elf.sh), with RegisterVeltraneAdapt's registration
#   function in the table and hidden;
# - the two free functions are exported under their plain names;
# - every exported class has its constructor, destructor and virtual table exported.
set -u
lib=$1
classes=${2:-$(dirname "$0")/exported_classes.txt}
fail=0
problem() { echo "FAIL: $*"; fail=1; }

# The module frame, with the library's registration function.
"$(dirname "$0")/../../cmake/module/check_frame_elf.sh" "$lib" RegisterVeltraneAdapt || fail=1

dyn=$(nm -D --defined-only "$lib")
for f in CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl QUENTARO_ZPI2_INTERNAL_VeltraneAdapt; do
  echo "$dyn" | grep -qE " T $f\$" || problem "$f is not exported under its plain name"
done
# The recursive step of the product children walk is private but exported with its class.
echo "$dyn" | grep -qE "_ZN29KORPhyPrdProductChildrenAdapt27RecGetAllChildrenReferences" ||
  problem "KORPhyPrdProductChildrenAdapt::RecGetAllChildrenReferences is not exported"

while read -r cls; do
  case "$cls" in ''|'#'*) continue ;; esac
  mangled="${#cls}$cls"
  echo "$dyn" | grep -qE " _ZN${mangled}C[12]E" || problem "$cls: no exported constructor"
  echo "$dyn" | grep -qE " _ZN${mangled}D[12]Ev\$" || problem "$cls: no exported destructor"
  echo "$dyn" | grep -qE " _ZTV${mangled}\$" || problem "$cls: no exported virtual table"
done <"$classes"

[ $fail -eq 0 ] && echo "binary checks passed: $lib"
exit $fail
