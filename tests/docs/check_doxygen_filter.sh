#!/usr/bin/env bash
# Checks what the reference's input filter makes of a header's opening paragraph and of
# its trailing comments, on small headers, one case each, and that every public header
# of the adapter library opens with a paragraph that becomes its class's description.
# Usage: check_doxygen_filter.sh <doxygen-filter.sh> <folder of the library's headers>
set -u
filter=$1; public=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0

# expect <case> <header file name> <header text> <a line the filtered header must hold>
#        [<a line it must not hold>]
expect() {
  local name=$1 file=$scratch/$2 text=$3 wanted=$4 unwanted=${5:-} out
  printf '%s\n' "$text" >"$file"
  out=$("$filter" "$file")
  if [ "$(printf '%s\n' "$out" | wc -l)" -ne "$(wc -l <"$file")" ]; then
    echo "FAIL: $name: the filter changed the number of lines"; fail=1
  fi
  if ! printf '%s\n' "$out" | grep -qxF -- "$wanted"; then
    echo "FAIL: $name: no line \"$wanted\" in:"; printf '%s\n' "$out" | sed 's/^/    /'; fail=1
  elif [ -n "$unwanted" ] && printf '%s\n' "$out" | grep -qxF -- "$unwanted"; then
    echo "FAIL: $name: a line \"$unwanted\" in:"; printf '%s\n' "$out" | sed 's/^/    /'; fail=1
  fi
}

expect "a paragraph that names its class documents it, without the name" Parts.h \
'// MyPart: a part of a product.
//
// Its details.
#pragma once

class KOR_X_API MyPart : public Base {};' \
'/// \class MyPart' '/// MyPart: a part of a product.'
expect "an export macro of any name stands before the class's name" Session.h \
'// Session: a session.
#pragma once
class KOR_STANDIN_CLASS Session {};' '/// \class Session'
expect "the brief starts with a capital" Parts.h \
'// MyPart: a part of a product.
#pragma once
class MyPart {};' '/// A part of a product.'
expect "a qualified name documents the class in its namespace" KORKitThing.h \
'// Kit::Thing: a thing of the kit.
#pragma once
namespace Kit {
class Thing {
};
}  // namespace Kit' '/// \class Kit::Thing'
expect "a name that the header only declares documents nothing" Other.h \
'// Elsewhere: defined in another header.
#pragma once
class Elsewhere;
struct Other {};' '/// \class Other'
expect "a header of one class documents the class it is named after" VltObject.h \
'// KORIPrdObject of a product: the reference adapter.

class VltObject : public Adapter {
};' '/// \class VltObject'
expect "a header of several classes keeps its paragraph for the file" Strings.h \
'// The two string types.
#pragma once
class Buffer {};
class Strings {
};' '/// \file' '/// \class Strings'
expect "a header named after a namespace documents the namespace" Kit.h \
'// The kit: checks.
#pragma once
namespace Kit {
class A {};
class B {};
}  // namespace Kit' '/// \namespace Kit'
expect "a paragraph not followed by pragma or blank line is left as it is" Odd.h \
'// Odd: a class.
#include "x.h"
class Odd {};' '#include "x.h"'
expect "a comment after a declaration documents it" Decl.h \
'#pragma once
int count;  // how many' 'int count;  ///< how many'
expect "a comment after a closing brace documents nothing" Scope.h \
'namespace vrk {
}  // namespace vrk' '}  // namespace vrk'
expect "an indented example line stays code" Example.h \
'// Example: shows code.
//
//   Example e;
#pragma once
class Example {};' '///     Example e;'

# Each class of the adapter library gets its description from its header's opening.
for header in "$public"/*.h; do
  class=$(basename "$header" .h)
  grep -qE "^class [A-Z_]+_API $class\b" "$header" || continue
  if ! "$filter" "$header" | grep -qxF "/// \\class $class"; then
    echo "FAIL: $header does not open with a paragraph that documents $class"; fail=1
  fi
done
[ $fail -eq 0 ] && echo "the filter documents each header's class from its opening paragraph"
exit $fail
