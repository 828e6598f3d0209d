#!/usr/bin/env bash
# Checks the adapter DLL of the Microsoft-ABI build from outside with llvm-readobj and
# llvm-objdump:
# - its module frame (check_frame_msvc_pe.sh);
# - the two free functions are exported under their plain, undecorated names, the
#   registration function is not exported;
# - every exported class has its constructor, its virtual destructor and its virtual
#   table exported under their Microsoft decorations (??0C@@QEAA@..., ??1C@@UEAA@XZ,
#   ??_7C@@6B@), and the recursive step of the product children walk is exported with
#   its class.
# Usage: check_msvc_pe.sh <dll> [classes file]; LLVM_BIN names the folder of the tools.
set -u
dll=$1
classes=${2:-$(dirname "$0")/exported_classes.txt}
bin=${LLVM_BIN:-/usr/lib/llvm-14/bin}
fail=0
problem() { echo "FAIL: $*"; fail=1; }

# The module frame.
"$(dirname "$0")/../../cmake/module/check_frame_msvc_pe.sh" "$dll" || fail=1

exports=$("$bin/llvm-readobj" --coff-exports "$dll" | awk '$1 == "Name:" && NF == 2 { print $2 }')
[ -n "$exports" ] || problem "no export table"
for f in CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl QUENTARO_ZPI2_INTERNAL_VeltraneAdapt; do
  echo "$exports" | grep -qxF "$f" || problem "$f is not exported under its plain name"
done
echo "$exports" | grep -q RegisterVeltraneAdapt && problem "the registration function is exported"
echo "$exports" | grep -q '^_Z' && problem "Itanium-decorated exports: $(echo "$exports" | grep -m3 '^_Z')"
echo "$exports" | grep -qF '?RecGetAllChildrenReferences@KORPhyPrdProductChildrenAdapt@@' ||
  problem "KORPhyPrdProductChildrenAdapt::RecGetAllChildrenReferences is not exported"

while read -r cls; do
  case "$cls" in '' | '#'*) continue ;; esac
  echo "$exports" | grep -qF "??0$cls@@QEAA@" || problem "$cls: no exported public constructor"
  echo "$exports" | grep -qxF "??1$cls@@UEAA@XZ" || problem "$cls: no exported virtual destructor"
  echo "$exports" | grep -qxF "??_7$cls@@6B@" || problem "$cls: no exported virtual table"
done <"$classes"

[ $fail -eq 0 ] && echo "binary checks passed: $dll"
exit $fail
