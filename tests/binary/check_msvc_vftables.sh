#!/usr/bin/env bash
# Checks the Microsoft-ABI virtual tables of every exported class, as clang lays them
# out (-fdump-vtable-layouts) from the public headers:
# - the sixteen operations of KORBaseUnknown come first, those of the platform's IUnknown
#   and IDispatch in their order, with the one [scalar deleting] destructor of the class
#   as the ninth slot;
# - every slot after them holds the same operation as the Itanium-ABI virtual table of
#   the class (whose order the layout tests pin), which has a complete and a deleting
#   destructor where the Microsoft table has its one, so nothing moved in between.
# Usage: check_msvc_vftables.sh <clang++> <classes file> -- <Microsoft-ABI compile flags>
# The include directories (-I) among the flags serve both layouts.
set -u
cxx=$1
classes=$2
shift 3
msvc_flags=("$@")
includes=()
for f in "${msvc_flags[@]}"; do case "$f" in -I*) includes+=("$f") ;; esac; done
fail=0
problem() { echo "FAIL: $*"; fail=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Deleting through a pointer makes the compiler lay out the class's virtual table.
while read -r cls; do
  case "$cls" in '' | '#'*) continue ;; esac
  printf '#include "%s.h"\nvoid Touch(%s* object) { delete object; }\n' "$cls" "$cls"
done <"$classes" >"$work/classes.cpp"

"$cxx" "${msvc_flags[@]}" -std=c++17 -S -o /dev/null -Xclang -fdump-vtable-layouts \
  "$work/classes.cpp" >"$work/msvc.txt" 2>"$work/msvc.err" ||
  { cat "$work/msvc.err"; echo "FAIL: the Microsoft-ABI compile failed"; exit 1; }
"$cxx" --target=x86_64-linux-gnu "${includes[@]}" -std=c++17 -S -o /dev/null \
  -Xclang -fdump-vtable-layouts "$work/classes.cpp" >"$work/itanium.txt" 2>"$work/itanium.err" ||
  { cat "$work/itanium.err"; echo "FAIL: the Itanium-ABI compile failed"; exit 1; }

# The entries of the primary table of class $1, one per line without the index.
msvc_table() {
  awk -v cls="$1" '
    /^VFTable for / { inside = 0; if (!done && $0 ~ ("(in |for )\x27" cls "\x27 \\(")) inside = 1; next }
    inside && /^ *[0-9]+ \| / { sub(/^ *[0-9]+ \| /, ""); print; next }
    inside && /^$/ { inside = 0; done = 1 }' "$work/msvc.txt"
}
itanium_table() {
  awk -v cls="$1" '
    /^Vtable for / { inside = ($0 ~ ("^Vtable for \x27" cls "\x27 \\(")); next }
    inside && /^ *[0-9]+ \| / { sub(/^ *[0-9]+ \| /, ""); print; next }
    inside && /^$/ { inside = 0 }' "$work/itanium.txt"
}

base_operations=(
  "QueryInterface(const IID &, void **)" "AddRef()" "Release()" "GetTypeInfoCount(unsigned int *)"
  "GetTypeInfo(unsigned int, unsigned long, KORDispatchTypeInfo **)"
  "GetIDsOfNames(const IID &, KORDispatchChar **, unsigned int, unsigned long, long *)"
  "Invoke(long, const IID &, unsigned long, unsigned short, KORDispatchParams *, KORDispatchVariant *, KORDispatchException *, unsigned int *)"
  "QueryInterface(const char *) const" "destructor" "GetMetaObject() const" "IsA() const"
  "IsAKindOf(const char *) const" "GetImpl(int) const" "IsNull() const"
  "IsEqual(const KORBaseUnknown *) const" "ChangeComponentState(int, int, const KORBaseUnknown *)")

checked=0
while read -r cls; do
  case "$cls" in '' | '#'*) continue ;; esac
  mapfile -t ms < <(msvc_table "$cls")
  mapfile -t it < <(itanium_table "$cls")
  if [ ${#ms[@]} -eq 0 ] || [ ${#it[@]} -eq 0 ]; then
    problem "$cls: no virtual table laid out (Microsoft ${#ms[@]}, Itanium ${#it[@]} entries)"
    continue
  fi
  # Microsoft: [0] RTTI, then the slots. Itanium: [0] offset to top, [1] RTTI, slots.
  [ "${ms[0]}" = "$cls RTTI" ] || problem "$cls: the table does not start with its RTTI: ${ms[0]}"
  for ((slot = 0; slot < 16; slot++)); do
    entry=${ms[$((slot + 1))]:-}
    want=${base_operations[$slot]}
    if [ "$want" = destructor ]; then
      [ "$entry" = "$cls::~$cls() [scalar deleting]" ] ||
        problem "$cls: slot 8 is '$entry', not its scalar deleting destructor"
    else
      case "$entry" in *"::$want") ;; *) problem "$cls: slot $slot is '$entry', not $want" ;; esac
    fi
  done
  [ "${it[10]:-}" = "$cls::~$cls() [complete]" ] && [ "${it[11]:-}" = "$cls::~$cls() [deleting]" ] ||
    problem "$cls: the Itanium table has no destructor pair at slots 8 and 9"
  expected=("${it[@]:2:8}" "$cls::~$cls() [scalar deleting]" "${it[@]:12}")
  [ ${#ms[@]} -eq $((${#expected[@]} + 1)) ] ||
    problem "$cls: $((${#ms[@]} - 1)) slots in the Microsoft table, ${#expected[@]} expected"
  for ((slot = 0; slot < ${#expected[@]}; slot++)); do
    [ "${ms[$((slot + 1))]:-}" = "${expected[$slot]}" ] ||
      problem "$cls: slot $slot is '${ms[$((slot + 1))]:-}', the Itanium order has '${expected[$slot]}'"
  done
  checked=$((checked + 1))
done <"$classes"

[ $fail -eq 0 ] && echo "virtual tables in the Microsoft layout: $checked classes"
exit $fail
