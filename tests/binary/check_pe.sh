#!/usr/bin/env bash
# Checks the built adapter DLL from outside with the mingw-w64 binutils (objdump):
# - the section "vrkom" holds 24 bytes and is read-only: a null entry, the registration
#   function's address, a null entry, and the base relocation table relocates the middle
#   entry only (the loader rebases it when the DLL does not load at its preferred base);
# - the two free functions are exported under their plain, undecorated names;
# - every exported class has its constructor, destructor and virtual table exported,
#   and the registration function stays unexported.
# Usage: check_pe.sh <dll> [classes file]; OBJDUMP names the objdump to use.
set -u
dll=$1
classes=${2:-$(dirname "$0")/exported_classes.txt}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
nm=${objdump%objdump}nm
fail=0
problem() { echo "FAIL: $*"; fail=1; }

headers=$("$objdump" -h "$dll") || { echo "FAIL: $objdump cannot read $dll"; exit 1; }
read -r size vma flags < <(echo "$headers" |
  awk '$2 == "vrkom" { size = $3; vma = $4; getline; print size, vma, $0 }')
[ -n "${size:-}" ] || { echo "FAIL: no section vrkom"; exit 1; }
[ $((16#$size)) -eq 24 ] || problem "vrkom is $((16#$size)) bytes, not 24"
case ",${flags// /}," in
  *,READONLY,*) ;;
  *) problem "vrkom is not read-only: $flags" ;;
esac

private=$("$objdump" -p "$dll")
base=$(echo "$private" | awk '$1 == "ImageBase" { print $2; exit }')
[ -n "$base" ] || { echo "FAIL: no ImageBase"; exit 1; }
rva=$((16#$vma - 16#$base))

# The three 8-byte entries as the file holds them (little-endian words in the dump).
bytes=$("$objdump" -s -j vrkom "$dll" |
  awk '/^ [0-9a-f]+ / { for (i = 2; i <= 5; i++) if ($i ~ /^[0-9a-f]+$/) printf "%s", $i }')
[ ${#bytes} -eq 48 ] || problem "vrkom dumps as ${#bytes} hex digits, not 48"
entry() {
  local hex=${bytes:$(($1 * 16)):16} out="" i
  for ((i = 14; i >= 0; i -= 2)); do out+=${hex:$i:2}; done
  echo "${out:-0}"
}
fn=$("$nm" "$dll" | awk '$2 ~ /^[tT]$/ && $3 ~ /RegisterVeltraneAdapt/ { print $1; exit }')
[ -n "$fn" ] || problem "no registration function symbol"
[ $((16#$(entry 0))) -eq 0 ] || problem "the start marker is not null: $(entry 0)"
[ $((16#$(entry 2))) -eq 0 ] || problem "the end marker is not null: $(entry 2)"
[ -n "$fn" ] && [ $((16#$(entry 1))) -eq $((16#$fn)) ] ||
  problem "the middle entry holds 0x$(entry 1), not the registration function 0x${fn:-?}"

# Base relocations that fall inside the section: "reloc N offset O [RVA] TYPE" lines,
# leaving out the ABSOLUTE entries that only pad a block.
relocs=""
while read -r at rtype; do
  a=$((16#$at))
  if [ $a -ge $rva ] && [ $a -lt $((rva + 24)) ]; then relocs+="$((a - rva)) $rtype"$'\n'; fi
done < <(echo "$private" | sed -n '/^PE File Base Relocations/,$p' |
  awk '$1 == "reloc" && $6 != "ABSOLUTE" { gsub(/[][]/, "", $5); print $5, $6 }')
[ "$(printf '%s' "$relocs" | grep -c .)" -eq 1 ] || problem "vrkom relocations: [$relocs], want exactly one"
read -r roff rtype <<<"$relocs"
[ "${roff:-}" = 8 ] || problem "the relocated entry is at offset ${roff:-none}, not 8"
[ "${rtype:-}" = DIR64 ] || problem "the middle entry's relocation is ${rtype:-none}, not DIR64"

exports=$(echo "$private" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  awk '/^\t\[/ { print $NF }')
[ -n "$exports" ] || problem "no export table"
for f in CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl QUENTARO_ZPI2_INTERNAL_VeltraneAdapt; do
  echo "$exports" | grep -qx "$f" || problem "$f is not exported under its plain name"
done
echo "$exports" | grep -q RegisterVeltraneAdapt && problem "the registration function is exported"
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
