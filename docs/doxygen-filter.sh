#!/usr/bin/env bash
# Doxygen's input filter for the public headers: their plain // comments are written as
# documentation, so doxygen reads them as such. A comment line becomes a /// line (its
# indented example lines keep the four spaces that make them code), and a comment that
# ends a declaration's line documents that declaration.
sed -E \
  -e '/^[[:space:]]*\/\//!s#([;{}])[[:space:]]+// (.*)$#\1  ///< \2#' \
  -e 's#^([[:space:]]*)//   #\1///     #' -e 't' \
  -e 's#^([[:space:]]*)// ?#\1/// #' \
  "$1"
