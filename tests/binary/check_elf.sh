#!/usr/bin/env bash
# Checks the built adapter library from outside with the binutils tools:
# - the section "vrkom" is 24 bytes: a null entry, the registration function's address,
#   a null entry, and lies inside the GNU_RELRO segment (read-only once relocated);
# - the two free functions are exported under their plain names;
# - every exported class has its constructor, destructor and virtual table exported,
#   and the registration function stays hidden.
set -u
lib=$1
classes=${2:-$(dirname "$0")/exported_classes.txt}
fail=0
problem() { echo "FAIL: $*"; fail=1; }

read -r addr off size flags < <(readelf -SW "$lib" | awk '$2 == "vrkom" { print $4, $5, $6, $8 }')
[ -n "${addr:-}" ] || { echo "FAIL: no section vrkom"; exit 1; }
[ $((16#$size)) -eq 24 ] || problem "vrkom is $((16#$size)) bytes, not 24"

read -r relro_va relro_mem < <(readelf -lW "$lib" | awk '$1 == "GNU_RELRO" { print $3, $6 }')
[ -n "${relro_va:-}" ] || problem "no GNU_RELRO segment"
if [ -n "${relro_va:-}" ]; then
  start=$((relro_va)); end=$((relro_va + relro_mem)); a=$((16#$addr))
  [ $a -ge $start ] && [ $((a + 24)) -le $end ] ||
    problem "vrkom [$a, $((a + 24))) lies outside GNU_RELRO [$start, $end)"
fi

# The three 8-byte entries as the file holds them (little-endian), and the relocations
# that the dynamic loader applies inside the section.
entry() { od -An -tx8 -j $((16#$off + $1)) -N 8 "$lib" | tr -d ' '; }
fn=$(readelf -sW "$lib" | awk '$4 == "FUNC" && $8 ~ /RegisterVeltraneAdapt/ { print $2; exit }')
[ -n "$fn" ] || problem "no registration function symbol"
[ $((16#$(entry 0))) -eq 0 ] || problem "the start marker is not null: $(entry 0)"
[ $((16#$(entry 16))) -eq 0 ] || problem "the end marker is not null: $(entry 16)"
lo=$((16#$addr))
relocs=""
while read -r roffset rinfo rtype rrest; do
  o=$((16#$roffset))
  if [ $o -ge $lo ] && [ $o -lt $((lo + 24)) ]; then
    relocs+="$((o - lo)) $rtype ${rrest##* }"$'\n'
  fi
done < <(readelf -rW "$lib" | grep -E '^[0-9a-f]+ +[0-9a-f]+ +R_X86_64_')
[ "$(printf '%s' "$relocs" | grep -c .)" -eq 1 ] || problem "vrkom relocations: [$relocs], want exactly one"
read -r roff rtype addend <<<"$relocs"
[ "${roff:-}" = 8 ] || problem "the relocated entry is at offset ${roff:-none}, not 8"
[ "${rtype:-}" = R_X86_64_RELATIVE ] || problem "the middle entry's relocation is ${rtype:-none}"
[ -n "$fn" ] && [ -n "${addend:-}" ] && [ $((16#$addend)) -eq $((16#$fn)) ] ||
  problem "the middle entry points at 0x${addend:-?}, not at the registration function 0x$fn"

dyn=$(nm -D --defined-only "$lib")
for f in CreateBOAKORIPrdIteratorKORPrdRepIteratorImpl QUENTARO_ZPI2_INTERNAL_VeltraneAdapt; do
  echo "$dyn" | grep -qE " T $f\$" || problem "$f is not exported under its plain name"
done
echo "$dyn" | grep -q RegisterVeltraneAdapt && problem "the registration function is exported"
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
