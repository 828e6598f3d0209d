#!/usr/bin/env bash
# Checks that no class exported as a whole (class KOR_HOST_API X, ...) holds a member of
# a standard-library type or derives from one, as clang lays out the public headers in
# the Microsoft ABI (-fdump-record-layouts). The Microsoft compiler warns on both
# (C4251 for the member, C4275 for the base), and rightly: the standard library of the
# module that compiles the header decides such a member's layout. The few standard
# types that an exported class holds on purpose are listed below; the header says why
# beside each, and the check fails when one of them is no longer there (so it also
# shows that it sees standard types at all).
# Usage: check_msvc_dll_interface.sh <clang++> -- <Microsoft-ABI compile flags>
# The public headers are those of the include directories (-I) among the flags.
set -u
cxx=$1
shift 2
flags=("$@")
fail=0
problem() { echo "FAIL: $*"; fail=1; }

allowed=(
  "KORBaseUnknown: struct std::atomic<unsigned long> _ownRefs"
  "KORHostError: class std::exception (primary base)"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
headers=()
for f in "${flags[@]}"; do
  case "$f" in -I*) for h in "${f#-I}"/*.h; do [ -e "$h" ] && headers+=("$h"); done ;; esac
done
[ ${#headers[@]} -gt 0 ] || { echo "FAIL: no public headers among the flags"; exit 1; }
# Each exported class by its qualified name (the headers open a namespace with
# "namespace a::b {" and close it with "}  // namespace ...").
classes=$(awk '
  /^namespace [A-Za-z_0-9:]+ \{/ { scope[++depth] = $2 "::"; next }
  /^\}  \/\/ namespace/ { if (depth > 0) depth--; next }
  /^(class|struct) +[A-Z_]+_API +[A-Za-z_0-9]+/ {
    name = ""; for (i = 1; i <= depth; i++) name = name scope[i]; print name $3
  }' "${headers[@]}" | sort -u)
[ -n "$classes" ] || { echo "FAIL: no exported class in the public headers"; exit 1; }
# sizeof makes the compiler lay out each class.
{
  for h in "${headers[@]}"; do printf '#include "%s"\n' "$h"; done
  for c in $classes; do printf 'static_assert(sizeof(%s) > 0, "");\n' "$c"; done
} >"$work/classes.cpp"
"$cxx" "${flags[@]}" -std=c++17 -fsyntax-only -Xclang -fdump-record-layouts \
  -Xclang -fdump-record-layouts-canonical "$work/classes.cpp" >"$work/layouts.txt" 2>"$work/errors.txt" ||
  { cat "$work/errors.txt"; echo "FAIL: the Microsoft-ABI compile failed"; exit 1; }

# The direct bases and members of each exported class ("Class: entry") whose type is a
# class of the standard library. The layouts name types canonically ("class std::...",
# so a typedef of a number is its number type), but a class that the library gives a
# preferred name keeps it ("std::string").
found=$(awk -v list="$classes" '
  BEGIN { n = split(list, names, "\n"); for (i = 1; i <= n; i++) exported[names[i]] = 1 }
  /^ *0 \| (class|struct) [A-Za-z_0-9:]+$/ { cls = $NF; inside = (cls in exported); next }
  inside && /^ *\| \[sizeof=/ { inside = 0; next }
  inside && /^ *[0-9]+ \|   [^ ]/ { sub(/^ *[0-9]+ \|   /, ""); if ($0 ~ /^((class|struct|union) )?std::/) print cls ": " $0 }
' "$work/layouts.txt" | sort -u)

while IFS= read -r entry; do
  [ -n "$entry" ] || continue
  ok=0
  for a in "${allowed[@]}"; do [ "$entry" = "$a" ] && ok=1; done
  [ $ok -eq 1 ] || problem "$entry: an exported class holds a standard type (C4251/C4275)"
done <<<"$found"
for a in "${allowed[@]}"; do
  echo "$found" | grep -qxF "$a" || problem "$a: not seen in the layouts (the list is stale)"
done

[ $fail -eq 0 ] &&
  echo "$(echo "$classes" | wc -l) exported classes hold no standard type but the ${#allowed[@]} listed"
exit $fail
