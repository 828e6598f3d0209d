#!/usr/bin/env bash
# Checks the module frame of a built ELF module from outside, with the binutils tools:
# - the section "vrkom" is 24 bytes and lies inside the GNU_RELRO segment (read-only once
#   relocated);
# - it holds a null start marker, the address of the module's registration function and a
#   null end marker: exactly one relocation (R_X86_64_RELATIVE) falls inside it, at offset
#   8, and it points at a function of the module;
# - that function is not exported.
# Usage: check_frame_elf.sh <module> [name]; with name, the registration function's
# symbol must contain it.
set -u
lib=$1
want=${2:-}
fail=0
problem() { echo "FAIL: $lib: $*"; fail=1; }

read -r addr off size < <(readelf -SW "$lib" | awk '$2 == "vrkom" { print $4, $5, $6 }')
[ -n "${addr:-}" ] || { echo "FAIL: $lib: no section vrkom"; exit 1; }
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

# The function the middle entry points at, by its address in the symbol table.
fn=""
if [ -n "${addend:-}" ]; then
  target=$((16#$addend))
  while read -r value name; do
    if [ $((16#$value)) -eq $target ]; then fn=$name; break; fi
  done < <(readelf -sW "$lib" | awk '$4 == "FUNC" && $7 != "UND" { print $2, $8 }')
fi
[ -n "$fn" ] || problem "the middle entry points at 0x${addend:-?}, where the module has no function"
if [ -n "$fn" ]; then
  [ -z "$want" ] || [[ "$fn" == *"$want"* ]] ||
    problem "the registration function is $fn, not one named after $want"
  nm -D --defined-only "$lib" | awk '{ print $NF }' | grep -qxF "$fn" &&
    problem "the registration function $fn is exported"
fi

[ $fail -eq 0 ] && echo "module frame checks passed: $lib (registration function $fn)"
exit $fail
