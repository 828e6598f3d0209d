#!/usr/bin/env bash
# Builds the runtime pieces that every windows-msvc image links, into <out>:
#   libcxx.lib           libc++'s compiled part, from the sources that
#                        scripts/fetch-libcxx-source.sh put in the cache folder
#   veltrane_msvcrt.lib  the start-up and support sources of runtime/
#   msvcp140_extras.lib  import entries of msvcp140.dll that wine's import library lacks
#   names/               <name>.lib links to wine's lib<name>.a import libraries, so that
#                        lld-link finds kernel32.lib and the like by those names
# Usage: build-runtime.sh <out>, with VELTRANE_MSVC_CXX, VELTRANE_MSVC_CXXFLAGS,
# VELTRANE_MSVC_LLVM_BIN and VELTRANE_MSVC_WINE_LIBS set by the toolchain file.
#
# Nothing is rebuilt when <out> already holds the pieces for the same compiler, flags
# and sources. libc++'s archive, the one slow piece, is also kept in the cache folder
# (${VELTRANE_MSVC_CACHE:-~/.cache/veltrane-msvc}) under the same key, so that other
# build trees and later runs take it from there; without the cache it is simply built.
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
cxx=$VELTRANE_MSVC_CXX
read -r -a flags <<<"$VELTRANE_MSVC_CXXFLAGS"
bin=$VELTRANE_MSVC_LLVM_BIN
wine_libs=$VELTRANE_MSVC_WINE_LIBS
cache=${VELTRANE_MSVC_CACHE:-${HOME:-/root}/.cache/veltrane-msvc}
jobs=$(nproc 2>/dev/null || echo 2)

version=$(dpkg-query -W -f='${Version}' libc++-14-dev)
src="$cache/libcxx-${version//:/_}/src"
if [ ! -f "$src/CMakeLists.txt" ]; then
  echo "libc++ sources missing in $src: run scripts/install-deps.sh windows-msvc" >&2
  exit 1
fi

key_of() { sha256sum | cut -c1-16; }
cxx_version=$("$cxx" --version | head -1)
libcxx_key=$({ echo "$version|$cxx_version|${flags[*]}"; cat "$here/libcxx-sources.txt" \
  "$here"/include/*.h; } | key_of)
runtime_key=$({ echo "$libcxx_key"; cat "$0" "$here"/runtime/* "$here/msvcp140_extras.def"; } | key_of)
if [ -f "$out/stamp" ] && [ "$(cat "$out/stamp")" = "$runtime_key" ]; then exit 0; fi

mkdir -p "$out/obj/libcxx" "$out/obj/runtime" "$out/names"
rm -f "$out/stamp"

# Compiles each "source object" pair of its input with the command given as arguments,
# $jobs at a time; prints the log of a failed compile and fails.
compile_all() {
  local driver="$out/obj/compile-$RANDOM.sh"
  { echo '#!/bin/sh'; printf 'exec'; printf ' %q' "$@"; echo ' "$@"'; } >"$driver"
  chmod +x "$driver"
  xargs -P "$jobs" -n 2 sh -c '"$0" -c "$1" -o "$2" 2>"$2.log" || { cat "$2.log" >&2; exit 255; }' \
    "$driver"
  rm -f "$driver"
}

cached="$cache/libcxx-${version//:/_}/libcxx-$libcxx_key.lib"
if [ -f "$cached" ]; then
  cp "$cached" "$out/libcxx.lib"
else
  echo "building libc++ for x86_64-pc-windows-msvc ($jobs jobs)"
  grep -v '^#' "$here/libcxx-sources.txt" | while read -r f; do
    [ -n "$f" ] && echo "$src/$f" "$out/obj/libcxx/${f//\//_}.obj"
  done | compile_all "$cxx" "${flags[@]}" -std=c++20 -O2 -D_LIBCPP_BUILDING_LIBRARY -DNOMINMAX= \
                     -DWIN32_LEAN_AND_MEAN= -I"$src" -I"$src/include"
  rm -f "$out/libcxx.lib"
  "$bin/llvm-lib" /nologo "/out:$out/libcxx.lib" "$out"/obj/libcxx/*.obj
  if mkdir -p "$(dirname "$cached")" 2>/dev/null; then
    cp "$out/libcxx.lib" "$cached.tmp$$" && mv "$cached.tmp$$" "$cached" || rm -f "$cached.tmp$$"
  fi
fi

# type_info.cpp must be compiled without RTTI (see the source).
for f in "$here"/runtime/*.cpp; do
  echo "$f" "$out/obj/runtime/$(basename "$f" .cpp).obj"
done | grep -v '/type_info.cpp ' | compile_all "$cxx" "${flags[@]}" -std=c++17 -O2
echo "$here/runtime/type_info.cpp" "$out/obj/runtime/type_info.obj" |
  compile_all "$cxx" "${flags[@]}" -std=c++17 -O2 -fno-rtti
rm -f "$out/veltrane_msvcrt.lib"
"$bin/llvm-lib" /nologo "/out:$out/veltrane_msvcrt.lib" "$out"/obj/runtime/*.obj

"$bin/llvm-dlltool" -m i386:x86-64 -d "$here/msvcp140_extras.def" -l "$out/msvcp140_extras.lib"

for f in "$wine_libs"/lib*.a; do
  name=$(basename "$f" .a)
  ln -sfn "$f" "$out/names/${name#lib}.lib"
done

echo "$runtime_key" >"$out/stamp"
