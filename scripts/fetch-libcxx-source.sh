#!/usr/bin/env bash
# Puts the sources of libc++'s compiled part (libcxx/src of Debian's source package
# llvm-toolchain-14, at the version of the installed libc++-14-dev) in the cache folder
# that the windows-msvc build compiles them from:
#   ${VELTRANE_MSVC_CACHE:-~/.cache/veltrane-msvc}/libcxx-<version>/src
# Nothing is done when they are there already.
#
# No deb-src entries are configured on the machine, so apt-get runs with a private
# source list made from the machine's own apt sources (the same archives and suites,
# type deb-src) and private package lists, leaving the system's apt state as it was.
set -euo pipefail
cache=${VELTRANE_MSVC_CACHE:-${HOME:-/root}/.cache/veltrane-msvc}
version=$(dpkg-query -W -f='${Version}' libc++-14-dev)
dest="$cache/libcxx-${version//:/_}"
[ -f "$dest/src/CMakeLists.txt" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/download"

# deb822 sources: each stanza of type deb becomes a deb-src stanza; one-line sources:
# each "deb" line becomes a "deb-src" line.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
    "$f" >"$work/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$work/sources.list.d/derived.list"
done
apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/sources.list.d"
             -o "Dir::State::Lists=$work/lists" -o APT::Sandbox::User=root)
echo "fetching the source of libc++ (llvm-toolchain-14 $version)"
apt-get "${apt_private[@]}" update -qq
(cd "$work/download" &&
   apt-get "${apt_private[@]}" source --download-only -qq "llvm-toolchain-14=$version")
orig=$(ls "$work/download"/llvm-toolchain-14_*.orig.tar.* 2>/dev/null | head -1)
[ -n "$orig" ] || { echo "apt-get source did not give llvm-toolchain-14=$version" >&2; exit 1; }

# Only libcxx/src is needed; none of the patches that Debian applies touch it.
mkdir -p "$work/extract"
tar -xf "$orig" -C "$work/extract" --wildcards '*/libcxx/src/*' --strip-components=2
mkdir -p "$cache"
rm -rf "$dest.partial" && mkdir -p "$dest.partial"
mv "$work/extract/src" "$dest.partial/src"
rm -rf "$dest" && mv "$dest.partial" "$dest"
echo "libc++ sources in $dest/src"
