#!/usr/bin/env bash
# Checks the module frame of a DLL of the Microsoft ABI (lld-link) from outside, with
# llvm-readobj and llvm-objdump:
# - the section "vrkom" holds 24 bytes and is read-only;
# - it holds a null start marker, an address in the DLL's code (the registration
#   function: the DLL carries no symbols) and a null end marker, and the base relocation
#   table relocates the middle entry, with one 64-bit relocation, and nothing else of it;
# - no export of the DLL is that function.
# Usage: check_frame_msvc_pe.sh <dll>; LLVM_BIN names the folder of the tools.
set -u
dll=$1
bin=${LLVM_BIN:-/usr/lib/llvm-14/bin}
fail=0
problem() { echo "FAIL: $dll: $*"; fail=1; }

sections=$("$bin/llvm-readobj" --sections "$dll") || { echo "FAIL: $dll: cannot read it"; exit 1; }
# One line per section: name, virtual size, virtual address, characteristics flags.
table=$(echo "$sections" | awk '
  /^  Section \{/ { name = ""; flags = "" }
  $1 == "Name:" { name = $2 }
  $1 == "VirtualSize:" { size = $2 }
  $1 == "VirtualAddress:" { va = $2 }
  $1 ~ /^IMAGE_SCN_/ { flags = flags "," $1 }
  /^  \}/ { print name, size, va, flags "," }')
read -r _ size va flags < <(echo "$table" | awk '$1 == "vrkom"')
[ -n "${size:-}" ] || { echo "FAIL: $dll: no section vrkom"; exit 1; }
[ $((size)) -eq 24 ] || problem "vrkom is $((size)) bytes, not 24"
case "$flags" in *,IMAGE_SCN_MEM_READ,*) ;; *) problem "vrkom is not readable: $flags" ;; esac
case "$flags" in *,IMAGE_SCN_MEM_WRITE,*) problem "vrkom is writable: $flags" ;; esac
rva=$((va))

base=$("$bin/llvm-readobj" --file-headers "$dll" | awk '$1 == "ImageBase:" { print $2; exit }')
[ -n "$base" ] || { echo "FAIL: $dll: no ImageBase"; exit 1; }

# The three 8-byte entries, little-endian, from the section's dump.
bytes=$("$bin/llvm-objdump" -s --section=vrkom "$dll" |
  awk '/^ [0-9a-f]+ / { for (i = 2; i <= 5; i++) if ($i ~ /^[0-9a-f]+$/) printf "%s", $i }')
[ ${#bytes} -eq 48 ] || problem "vrkom dumps as ${#bytes} hex digits, not 48"
entry() {
  local hex=${bytes:$(($1 * 16)):16} out="" i
  for ((i = 14; i >= 0; i -= 2)); do out+=${hex:$i:2}; done
  echo "${out:-0}"
}
[ $((16#$(entry 0))) -eq 0 ] || problem "the start marker is not null: $(entry 0)"
[ $((16#$(entry 2))) -eq 0 ] || problem "the end marker is not null: $(entry 2)"
target=$((16#$(entry 1) - base))
code=$(echo "$table" | while read -r name s a f; do
  case "$f" in *,IMAGE_SCN_MEM_EXECUTE,*)
    [ $target -ge $((a)) ] && [ $target -lt $((a + s)) ] && echo "$name" ;;
  esac
done)
[ -n "$code" ] || problem "the middle entry 0x$(entry 1) does not point into the DLL's code"

relocs=$("$bin/llvm-readobj" --coff-basereloc "$dll" | awk '
  $1 == "Type:" { type = $2 }
  $1 == "Address:" { print type, $2 }' | while read -r type at; do
    [ "$type" = ABSOLUTE ] && continue
    [ $((at)) -ge $rva ] && [ $((at)) -lt $((rva + 24)) ] && echo "$((at - rva)) $type"
  done)
[ "$(printf '%s' "$relocs" | grep -c .)" -eq 1 ] || problem "vrkom relocations: [$relocs], want exactly one"
read -r roff rtype <<<"$relocs"
[ "${roff:-}" = 8 ] || problem "the relocated entry is at offset ${roff:-none}, not 8"
[ "${rtype:-}" = DIR64 ] || problem "the middle entry's relocation is ${rtype:-none}, not DIR64"

# The exports with their addresses: none may be the registration function.
exported=$("$bin/llvm-readobj" --coff-exports "$dll" | awk '
  $1 == "Name:" { name = $2 }
  $1 == "RVA:" { print $2, name }' | while read -r at name; do
    [ $((at)) -eq $target ] && echo "$name"
  done)
[ -z "$exported" ] || problem "the registration function is exported as $exported"

[ $fail -eq 0 ] && echo "module frame checks passed: $dll"
exit $fail
