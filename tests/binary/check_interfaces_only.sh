#!/usr/bin/env bash
# Checks that each given library or module loads the host's interfaces only: none of
# them needs the host's in-memory stand-in or the test kit at run time (ELF: NEEDED
# entries, read with readelf; PE: imported DLLs, read with OBJDUMP, the mingw-w64
# objdump by default).
# Usage: check_interfaces_only.sh <binary>...
set -u
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
fail=0
for binary in "$@"; do
  if [ "$(head -c 4 "$binary" | od -An -c | tr -d ' ')" = "177ELF" ]; then
    needed=$(readelf -dW "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  else
    needed=$("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
  fi
  echo "$needed" | grep -q KORHost ||
    { echo "FAIL: $binary does not need KORHost (needs: $(echo $needed))"; fail=1; continue; }
  for library in $needed; do
    case "$library" in
      *KORHostStandIn* | *KORHostTestKit*)
        echo "FAIL: $binary needs $library: a module loads the host's interfaces only"
        fail=1 ;;
    esac
  done
done
[ $fail -eq 0 ] && echo "interfaces only: $*"
exit $fail
