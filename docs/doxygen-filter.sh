#!/usr/bin/env bash
# Doxygen's input filter for the public headers: their plain // comments are written as
# documentation, so doxygen reads them as such. A comment line becomes a /// line (its
# indented example lines keep the four spaces that make them code), and a comment that
# ends a declaration's line documents that declaration (not one that ends a scope's
# closing brace, as "}  // namespace vrk" does).
#
# A header opens with a paragraph about the class that its first words name
# ("KORTestKit::TestSession: a product-structure session ..."), or, when it defines one
# class only, about the class it is named after, or about the namespace it is named
# after.
# That paragraph documents the class (or namespace): the line that ends it (#pragma once, or a blank
# line) becomes "\class <name>", so that the paragraph's first sentence is the class's
# brief (JAVADOC_AUTOBRIEF), without the class's name in front of it. Any other opening
# paragraph documents the file ("\file"), not whatever the header declares first. Lines
# are neither added nor removed, so doxygen's line numbers are the header's.
set -euo pipefail
file=$1
base=$(basename "$file" .h)
named=$(sed -nE '1s#^// ([A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*): .*#\1#p' "$file")

# Whether the header defines the class or struct (not only declares it).
defines() {
  grep -qE "^[[:space:]]*(class|struct)([[:space:]]+[A-Z][A-Z0-9_]*)?[[:space:]]+$1([[:space:]]+final)?[[:space:]]*([:{]|$)" "$file"
}

# How many classes and structs the header defines.
definitions() {
  grep -cE "^[[:space:]]*(class|struct)([[:space:]]+[A-Z][A-Z0-9_]*)?[[:space:]]+[A-Za-z_][A-Za-z0-9_]*([[:space:]]+final)?[[:space:]]*([:{]|$)" "$file" || true
}

# The opening paragraph, if any, and what it documents.
lead=()
ends=
if [ -n "$named" ] && defines "${named##*::}"; then
  lead=(-e "1s#^// $named: (.)#/// \\u\\1#" -e "1t")
  ends="\\\\class $named"
elif head -1 "$file" | grep -q '^// '; then
  if defines "$base" && [ "$(definitions)" = 1 ]; then
    ends="\\\\class $base"
  elif grep -qE "^namespace $base \{" "$file"; then
    ends="\\\\namespace $base"
  else
    ends="\\\\file"
  fi
fi
if [ -n "$ends" ]; then
  lead+=(-e "0,/^([^/]|\$)/{/^(#pragma once|[[:space:]]*)\$/s#.*#/// $ends#}" -e "t")
fi

sed -E "${lead[@]}" \
  -e '/^[[:space:]]*(\/\/|})/!s#([;{}])[[:space:]]+// (.*)$#\1  ///< \2#' \
  -e 's#^([[:space:]]*)//   #\1///     #' -e 't' \
  -e 's#^([[:space:]]*)// ?#\1/// #' \
  "$file"
