#!/usr/bin/env bash
# Checks the module frame of a built DLL from outside, with the mingw-w64 binutils:
# - the section "vrkom" holds 24 bytes and is read-only;
# - it holds a null start marker, the address of the module's registration function and a
#   null end marker, and the base relocation table relocates the middle entry only (the
#   loader rebases it when the DLL does not load at its preferred base);
# - that function is not exported, and nothing of the static runtime is (GNU ld exports
#   every symbol of a DLL that marks none, unless told not to).
# Usage: check_frame_pe.sh <dll> [name]; with name, the registration function's symbol
# must contain it. OBJDUMP names the objdump to use (nm is taken beside it).
set -u
dll=$1
want=${2:-}
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
nm=${objdump%objdump}nm
fail=0
problem() { echo "FAIL: $dll: $*"; fail=1; }

headers=$("$objdump" -h "$dll") || { echo "FAIL: $objdump cannot read $dll"; exit 1; }
read -r size vma flags < <(echo "$headers" |
  awk '$2 == "vrkom" { size = $3; vma = $4; getline; print size, vma, $0 }')
[ -n "${size:-}" ] || { echo "FAIL: $dll: no section vrkom"; exit 1; }
[ $((16#$size)) -eq 24 ] || problem "vrkom is $((16#$size)) bytes, not 24"
case ",${flags// /}," in
  *,READONLY,*) ;;
  *) problem "vrkom is not read-only: $flags" ;;
esac

private=$("$objdump" -p "$dll")
base=$(echo "$private" | awk '$1 == "ImageBase" { print $2; exit }')
[ -n "$base" ] || { echo "FAIL: $dll: no ImageBase"; exit 1; }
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
[ $((16#$(entry 0))) -eq 0 ] || problem "the start marker is not null: $(entry 0)"
[ $((16#$(entry 2))) -eq 0 ] || problem "the end marker is not null: $(entry 2)"
# The function the middle entry points at, by its address in the symbol table (section
# symbols, which can share the address, left out).
fn=""
target=$((16#$(entry 1)))
while read -r value name; do
  if [ $((16#$value)) -eq $target ]; then fn=$name; break; fi
done < <("$nm" "$dll" | awk '$2 ~ /^[tT]$/ && $3 !~ /^\./ { print $1, $3 }')
[ -n "$fn" ] || problem "the middle entry holds 0x$(entry 1), where the module has no function"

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
if [ -n "$fn" ]; then
  [ -z "$want" ] || [[ "$fn" == *"$want"* ]] ||
    problem "the registration function is $fn, not one named after $want"
  echo "$exports" | grep -qxF "$fn" && problem "the registration function $fn is exported"
fi
runtime=$(echo "$exports" |
  grep -E '^(_Unwind_|_GCC_|__emutls_|_?_?pthread_|sched_|__cxa_|__gxx_|_ZSt|_ZNSt|_ZNKSt)' || true)
[ -z "$runtime" ] ||
  problem "exports $(echo "$runtime" | grep -c .) names of the static runtime ($(echo "$runtime" |
    head -3 | tr '\n' ' ')...): link it with -Wl,--exclude-all-symbols, as veltrane_add_module() does"

[ $fail -eq 0 ] && echo "module frame checks passed: $dll (registration function $fn)"
exit $fail
