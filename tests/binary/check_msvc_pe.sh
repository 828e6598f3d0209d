#!/usr/bin/env bash
# Checks the adapter DLL of the Microsoft-ABI build from outside with llvm-readobj and
# llvm-objdump:
# - the section "vrkom" holds 24 bytes and is read-only: a null entry, an address in
#   the DLL's code, a null entry; the base relocation table relocates the middle entry,
#   with one 64-bit relocation, and nothing else of the section;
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

sections=$("$bin/llvm-readobj" --sections "$dll") || { echo "FAIL: cannot read $dll"; exit 1; }
# One line per section: name, virtual size, virtual address, characteristics flags.
table=$(echo "$sections" | awk '
  /^  Section \{/ { name = ""; flags = "" }
  $1 == "Name:" { name = $2 }
  $1 == "VirtualSize:" { size = $2 }
  $1 == "VirtualAddress:" { va = $2 }
  $1 ~ /^IMAGE_SCN_/ { flags = flags "," $1 }
  /^  \}/ { print name, size, va, flags "," }')
read -r _ size va flags < <(echo "$table" | awk '$1 == "vrkom"')
[ -n "${size:-}" ] || { echo "FAIL: no section vrkom"; exit 1; }
[ $((size)) -eq 24 ] || problem "vrkom is $((size)) bytes, not 24"
case "$flags" in *,IMAGE_SCN_MEM_READ,*) ;; *) problem "vrkom is not readable: $flags" ;; esac
case "$flags" in *,IMAGE_SCN_MEM_WRITE,*) problem "vrkom is writable: $flags" ;; esac
rva=$((va))

base=$("$bin/llvm-readobj" --file-headers "$dll" | awk '$1 == "ImageBase:" { print $2; exit }')
[ -n "$base" ] || { echo "FAIL: no ImageBase"; exit 1; }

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
