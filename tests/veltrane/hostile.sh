#!/usr/bin/env bash
# Hostile files and hostile surroundings for the veltrane command, which the CMake runner
# cannot set up: files too large to keep in the tree (generated here), pipes and devices
# as input, a file-size limit, links and a foreign owner as output, concurrent writes,
# a terminal for the progress line, memory running out. Each case checks the exit code,
# the one line on stderr, and what is on disk afterwards.
#
# Usage: hostile.sh VELTRANE SOURCE_DIR SCRATCH [STEP_FILE]
set -u
veltrane=$1
source_dir=$2
scratch=$3
step_file=${4:-}
sample=$source_dir/tools/veltrane/sample.json

rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run NAME CODE TEXT COMMAND...: the command exits with CODE; a failure says why in one
# line "veltrane: error: ..." that holds TEXT and writes nothing on stdout, a success
# writes nothing on stderr and TEXT (when given) on stdout. It may take two minutes and
# write 100 MB at most.
run() {
  local name=$1 code=$2 text=$3
  shift 3
  # Bounded, so that a command that regressed to endless output ends the case only.
  (
    ulimit -f 102400
    exec timeout 120 "$@"
  ) >"$name.out" 2>"$name.err"
  local got=$?
  if [ "$got" != "$code" ]; then
    fail "$name: exit code $got, wanted $code; stderr: $(head -c 500 "$name.err")"
    return
  fi
  if [ "$code" != 0 ]; then
    if [ "$(wc -l <"$name.err")" != 1 ] || ! grep -q '^veltrane: error: ' "$name.err"; then
      fail "$name: stderr is not one line \"veltrane: error: ...\": $(head -c 500 "$name.err")"
    fi
    grep -qF -- "$text" "$name.err" || fail "$name: stderr lacks \"$text\": $(head -c 500 "$name.err")"
    [ -s "$name.out" ] && fail "$name: a failed run wrote to stdout"
  else
    [ -s "$name.err" ] && fail "$name: a successful run wrote to stderr: $(head -c 500 "$name.err")"
    [ -z "$text" ] || grep -qF -- "$text" "$name.out" ||
      fail "$name: stdout lacks \"$text\": $(head -c 500 "$name.out")"
  fi
}

# no_temporary NAME: no temporary file of a write is left.
no_temporary() {
  ls -a | grep -q '\.tmp-' && fail "$1: a temporary file was left: $(ls -a | grep '\.tmp-')"
}

format='"format": "veltrane-product-structure/1"'
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }

# --- Generated files ---------------------------------------------------------------
# One root holding 50,000 instances: read in one pass, duplicate members still found.
awk -v n=50000 -v format="$format" 'BEGIN {
  printf "{%s, \"root\": \"root\", \"references\": [{\"id\": \"root\"}, {\"id\": \"leaf\"}],\n", format
  printf "\"instances\": [\n"
  for (i = 0; i < n; i++)
    printf "{\"id\": \"i%d\", \"father\": \"root\", \"reference\": \"leaf\"}%s\n", i, i + 1 < n ? "," : ""
  printf "]}\n" }' >wide.json
sed 's/\("id": "i49999", .*\)}$/\1, "father": "root"}/' wide.json >wide-twice.json
# n levels of two shared instances: 2^(n+1) - 2 occurrences. 40 levels make 2^41 - 2
# occurrences in 5 KB, 70 levels more than 2^64, where the counts saturate.
doubling() {
  awk -v n="$1" -v format="$format" 'BEGIN {
  printf "{%s, \"root\": \"r0\", \"references\": [", format
  for (i = 0; i <= n; i++) printf "%s{\"id\": \"r%d\"}", i ? "," : "", i
  printf "], \"instances\": ["
  for (i = 0; i < n; i++)
    for (k = 0; k < 2; k++)
      printf "%s{\"id\": \"i%d.%d\", \"father\": \"r%d\", \"reference\": \"r%d\"}", i || k ? "," : "", i, k, i, i + 1
  printf "]}\n" }'
}
# A chain of n references r0 .. rn, each (but the last) holding one instance i1 .. in of
# the next: one occurrence per level.
chain() {
  awk -v n="$1" -v format="$format" 'BEGIN {
  printf "{%s, \"root\": \"r0\", \"references\": [{\"id\": \"r0\"}", format
  for (i = 1; i <= n; i++) printf ",\n{\"id\": \"r%d\"}", i
  printf "],\n\"instances\": ["
  for (i = 1; i <= n; i++)
    printf "%s{\"id\": \"i%d\", \"father\": \"r%d\", \"reference\": \"r%d\"}", (i > 1 ? ",\n" : ""), i, i - 1, i
  printf "]}\n" }'
}
doubling 40 >doubling.json
doubling 70 >doubling70.json
{ printf '{"format": '; repeat '[' 100000; repeat ']' 100000; printf '}\n'; } >deep-format.json
head_json="{$format, \"root\": \"a\", \"references\": [{\"id\": \"a\"}"
for literal in 18446744073709551616 -9223372036854775809; do
  echo "$head_json, {\"id\": \"b\", \"attributes\": {\"n\": $literal}}]}" >"int$literal.json"
done
echo "$head_json, {\"id\": \"b\", \"type\": \"PLMCoreReference\"}]}" >base-reference.json
echo "$head_json, {\"id\": \"b\"}], \"instances\": [{\"id\": \"b.1\", \"father\": \"a\",
  \"reference\": \"b\", \"type\": \"PLMCoreInstance\"}]}" >base-instance.json
echo "$head_json], \"instances\": [{\"id\": \"a.1\", \"father\": \"$(repeat x 1000000)\",
  \"reference\": \"a\"}]}" >huge-name.json

# --- Reading ---------------------------------------------------------------------------
run wide 0 "instances        50000" "$veltrane" stat -f wide.json
run wide-twice 2 'malformed JSON: the member "father" appears twice in one object' \
  "$veltrane" stat -f wide-twice.json
run deep-format 2 "deep-format.json:1:75: values nest deeper than 64 arrays and objects" \
  "$veltrane" tree -f deep-format.json
run doubling-stat 0 "occurrences      2199023255550" "$veltrane" stat -f doubling.json
for flag in "" --json; do
  run "doubling-tree$flag" 2 "the tree has 2199023255550 occurrences, more than 1000000" \
    "$veltrane" tree $flag -f doubling.json
  # Asked for all of it, the tree streams: its first megabyte comes at once.
  got=$(timeout 60 "$veltrane" tree $flag --all -f doubling.json 2>/dev/null | head -c 1000000 | wc -c)
  [ "$got" = 1000000 ] || fail "doubling-tree$flag --all: $got bytes, not a first megabyte"
done
run find-doubling 2 "1099511627776 occurrences match, more than 1000000" \
  "$veltrane" find 'i39.*' -f doubling.json
# Counts past 2^64 - 1 stay there, said so in text and flagged in JSON, and are never
# taken for small ones (a tree from an occurrence below them is refused too).
saturated="18446744073709551615 or more"
run doubling70-stat 0 "occurrences      $saturated" "$veltrane" stat -f doubling70.json
run doubling70-stat-json 0 '"occurrencesSaturated": true' "$veltrane" stat --json -f doubling70.json
grep -A1 -F '"occurrences": 18446744073709551615,' doubling70-stat-json.out |
  grep -qF '"occurrencesSaturated": true' || fail "doubling70-stat-json: the flag does not follow the count"
run doubling-stat-json 0 '"occurrences": 2199023255550,' "$veltrane" stat --json -f doubling.json
grep -q Saturated doubling-stat-json.out && fail "doubling-stat-json: a count that fits is flagged"
run doubling70-refs 0 "r70   2          $saturated" "$veltrane" refs -f doubling70.json
run doubling70-refs-json 0 '"occurrencesSaturated": true' "$veltrane" refs --json -f doubling70.json
run doubling70-show 0 "occurrences            $saturated (more than 1000000" \
  "$veltrane" show i69.0 -f doubling70.json
for from in "" i0.0 i0.1/i1.0; do
  run "doubling70-tree-${from//\//_}" 2 "the tree has $saturated occurrences, more than 1000000" \
    "$veltrane" tree $from -f doubling70.json
done
run doubling70-find 2 "$saturated occurrences match, more than 1000000" \
  "$veltrane" find 'i69.*' -f doubling70.json
for literal in 18446744073709551616 -9223372036854775809; do
  run "int$literal" 2 'references[1] (id "b"): attributes.n: the integer is out of range' \
    "$veltrane" tree -f "int$literal.json"
done
run base-reference 2 'references[1] (id "b"): type: "PLMCoreReference" is a base type of the host' \
  "$veltrane" refs -f base-reference.json
run base-instance 2 'instances[0] (id "b.1"): type: "PLMCoreInstance" is a base type of the host' \
  "$veltrane" instances -f base-instance.json
# Placements each finite but past the largest number once composed: the tree would show
# (-nan, -nan, -nan) and convert write null; the file is refused, naming the instance.
echo "{$format, \"root\": \"r0\", \"references\": [{\"id\": \"r0\"}, {\"id\": \"r1\"}, {\"id\": \"r2\"}],
  \"instances\": [{\"id\": \"i1\", \"father\": \"r0\", \"reference\": \"r1\",
    \"placement\": {\"rotation\": [0, -1, 0, 1, 0, 0, 0, 0, 1], \"translation\": [1e308, 1e308, 0]}},
  {\"id\": \"i2\", \"father\": \"r1\", \"reference\": \"r2\",
    \"placement\": {\"rotation\": [0, -1, 0, 1, 0, 0, 0, 0, 1], \"translation\": [1e308, 1e308, 0]}}]}" >far.json
for command in tree "tree --json" stat "convert -o far-out.json"; do
  run "far-${command// /_}" 2 'instances[1] (id "i2"): with the placements below it, its placement puts parts 1.41e+308 from the origin' \
    "$veltrane" $command -f far.json
done
[ -e far-out.json ] && fail "far-convert: a file was written"
run huge-name 2 "unknown father \"$(repeat x 64)...\" (1000000 bytes)" "$veltrane" tree -f huge-name.json
[ "$(wc -c <huge-name.err)" -lt 500 ] || fail "huge-name: a message of $(wc -c <huge-name.err) bytes"

# --- Text that would drive a terminal or a layout -----------------------------------
# Every text answer and message shows file-borne and command-line text escaped: no C0
# or C1 control, line or paragraph separator, bidirectional control or byte that is no
# UTF-8 character comes out raw.
# clean NAME FILE: FILE holds none of them (a line break ends a line only).
clean() {
  if LC_ALL=C grep -aqP '[\x00-\x09\x0B-\x1F\x7F]|\xC2[\x80-\x9F]|\xD8\x9C|\xE2\x80[\x8E\x8F\xA8-\xAE]|\xE2\x81[\xA6-\xA9]' "$2" ||
    ! iconv -f UTF-8 -t UTF-8 "$2" >/dev/null 2>&1; then
    fail "$1: a raw control, separator, bidi control or invalid byte: $(LC_ALL=C od -c "$2" | head -20)"
  fi
}
# NEL, RLO, LS, PS, LRI, RLM, ALM, as UTF-8; then as the text answers show them.
bad=$'\xc2\x85\xe2\x80\xae\xe2\x80\xa8\xe2\x80\xa9\xe2\x81\xa6\xe2\x80\x8f\xd8\x9c'
shown='\u0085\u202E\u2028\u2029\u2066\u200F\u061C'
cat >hostile.json <<EOF
{$format, "root": "top",
 "lengthUnit": {"name": "mm$bad\u001b[2J", "metres": 0.001},
 "references": [
  {"id": "top", "name": "Top$bad\n"},
  {"id": "part$bad", "name": "R\u0085x\u202ey\u2028z",
   "attributes": {"V_note$bad": "value$bad\u001b\"\\\\"}}],
 "instances": [{"id": "part$bad.1", "name": "P$bad", "father": "top", "reference": "part$bad",
   "attributes": {"V_mark$bad": "m$bad"}}],
 "representationReferences": [{"id": "shape$bad", "name": "S$bad"}],
 "representationInstances": [{"id": "shape$bad.1", "father": "part$bad", "reference": "shape$bad"}],
 "leftOut": ["left$bad\u001b out"]}
EOF
# Each text answer, and the text it must show escaped (DOT doubles the backslashes).
while IFS='|' read -r name want args; do
  eval "set -- $args"
  run "text-$name" 0 "$want" "$veltrane" "$@" -f hostile.json
  clean "text-$name" "text-$name.out"
done <<EOF
tree|Top$shown\\n (top)|tree
tree-reference|-> R\\u0085x\\u202Ey\\u2028z (part$shown)|tree
tree-unit|mm$shown\\x1B[2J|tree "part$bad.1"
refs|part$shown  R\\u0085x\\u202Ey\\u2028z|refs
instances|part$shown.1  P$shown|instances
stat|left$shown\\x1B out|stat
stat-unit|mm$shown\\x1B[2J (0.001 m)|stat
find|part$shown.1|find "*"
show|V_mark$shown="m$shown"|show "part$bad.1"
show-reference|V_note$shown="value$shown\\x1B\\"\\\\"|show "part$bad"
graph|"part${shown//\\/\\\\}" [label="R\\\\u0085x|graph
EOF
# Messages: an unknown id, option, argument, attribute, path and type, each holding a
# byte that is no character too.
cat >hostile-type.json <<EOF
{$format, "root": "a", "references": [{"id": "a", "type": "T$bad\u001b"}]}
EOF
while IFS='|' read -r name want args; do
  eval "set -- $args"
  run "message-$name" 2 "$want" "$veltrane" "$@"
  clean "message-$name" "message-$name.err"
done <<EOF
id|unknown id "no\\xFF$shown"|show \$'no\\xff'"\$bad"
option|unknown option "--x\\xFF$shown"|refs \$'--x\\xff'"\$bad"
argument|unexpected argument "\\xFF$shown"|refs \$'\\xff'"\$bad"
attribute|has no attribute "A\\xFF$shown"|set top \$'A\\xff'"\$bad" 1 -f hostile.json -o out.json
path|no\\xFF$shown.json: cannot read|tree -f \$'no\\xff'"\$bad.json"
type|the type "T$shown\\x1B" is declared by no loaded module|tree -f hostile-type.json
EOF
# What a STEP reader leaves out is told in a note on stderr, escaped as well.
step_fixture=$source_dir/tests/step/files/free-product-control-name.stp
if "$veltrane" tree -f "$step_fixture" >/dev/null 2>&1; then
  sed 's/Greek\\X\\0AAscoloy/Greek\\X2\\202E2028\\X0\\As\\X\\85coloy/' "$step_fixture" >hostile.stp
  "$veltrane" tree -f hostile.stp >/dev/null 2>note.err
  grep -qF '("Greek\u202E\u2028As\u0085coloy")' note.err || fail "note: not escaped: $(cat note.err)"
  clean note note.err
fi

# A file with thousands of notes (usages that the file places nowhere): each command tells
# the first few on stderr and counts the rest, stat too; convert keeps every one.
free_product=$source_dir/tests/step/files/free-product.stp
if "$veltrane" stat -f "$free_product" >/dev/null 2>&1; then
  { sed -n '1,/^#48=/p' "$free_product"
    awk 'BEGIN { for (k = 0; k < 2000; k++)
      printf "#%d=NEXT_ASSEMBLY_USAGE_OCCURRENCE('"'"'u%d'"'"','"'"''"'"','"'"''"'"',#7,#22,$);\n", 1000 + k, k }'
    printf 'ENDSEC;\nEND-ISO-10303-21;\n'; } >notes.stp
  more="and 1991 more notes (convert writes every one)"
  "$veltrane" stat -f notes.stp >notes.out 2>notes.err || fail "notes: stat failed: $(tail -n 1 notes.err)"
  grep -qxF "    $more" notes.out || fail "notes-stat: no count of the rest: $(tail -n 3 notes.out)"
  [ "$(wc -l <notes.err)" = 11 ] || fail "notes: $(wc -l <notes.err) lines on stderr, wanted 11"
  tail -n 1 notes.err | grep -qF "veltrane: note: notes.stp: $more" ||
    fail "notes: the last line on stderr is not the count: $(tail -n 1 notes.err)"
  [ "$(grep -c '^    the assembly usage' notes.out)" = 9 ] ||
    fail "notes-stat: not the first 9 usages' notes: $(head -c 500 notes.out)"
  "$veltrane" stat --json -f notes.stp 2>/dev/null >notes.json.out
  grep -qF '"leftOutNotShown": 1991' notes.json.out || fail "notes-json: no count of the rest"
  "$veltrane" convert -f notes.stp -o notes.json 2>/dev/null
  [ "$(grep -c 'the file states no placement' notes.json)" = 2000 ] ||
    fail "notes-convert: not every note kept"
fi

# --- Huge text in every place a message names it ------------------------------------
# 100 KB in each place: one line of bounded length that keeps the reason.
huge=$(repeat x 102400)
echo "{$format, \"root\": \"a\", \"references\": [{\"id\": \"a\", \"type\": \"$huge\"}]}" >huge-type.json
mkdir -p folder
while IFS='|' read -r name want args; do
  eval "set -- $args"
  run "huge-$name" 2 "$want" "$veltrane" "$@"
  [ "$(wc -c <"huge-$name.err")" -lt 400 ] ||
    fail "huge-$name: a message of $(wc -c <"huge-$name.err") bytes"
done <<EOF
type|" (102400 bytes) is declared by no loaded module (loaded: VeltraneAdapt, VeltraneExample)|tree -f huge-type.json
path|$(repeat x 32)...$(repeat x 59).json: cannot read: File name too long|tree -f "\$huge.json"
path-in-folder|folder/$(repeat x 25).../cart.json: cannot read|tree -f "folder/\$huge/cart.json"
output|folder/$(repeat x 25)...$(repeat x 59).json: cannot write|convert -o "folder/\$huge.json"
command|unknown command "$(repeat x 64)..." (102400 bytes) (the commands: tree|"\$huge"
option|unknown option "--$(repeat x 62)..." (102402 bytes); see veltrane refs --help|refs "--\$huge"
argument|unexpected argument "$(repeat x 64)..." (102400 bytes); see veltrane refs --help|refs "\$huge"
flag-value|--json cannot take the value "$(repeat x 64)..." (102400 bytes)|refs "--json=\$huge"
depth|--depth: takes a number of levels (0 or more), not "$(repeat x 64)..."|tree --depth "\$huge"
attribute|has no attribute "$(repeat x 64)..." (102400 bytes) (its property sheet|set trolley "\$huge" 1 -o out.json
attribute-condition|--attr takes NAME=VALUE, not "$(repeat x 64)..."|find --attr "\$huge"
kind|unknown kind "$(repeat x 64)..." (102400 bytes) (boolean, integer, real or string)|set trolley V_usage 1 --kind "\$huge" -o out.json
id|unknown id "$(repeat x 64)..." (102400 bytes)|show "\$huge"
path-step|unknown id "$(repeat x 64)..." (102400 bytes)|tree "axle.front/\$huge"
path-empty-step|the occurrence path "$(repeat x 64)..." (102402 bytes) has an empty step|tree "\$huge//"
EOF

# A path that find prints reads back into tree FROM, escapes and all; one that ends in a
# lone backslash is refused.
printf '%s' "{$format, \"root\": \"r\", \"references\": [{\"id\": \"r\"}, {\"id\": \"p\"}],
  \"instances\": [{\"id\": \"a/b\\\\c\\u0085\", \"father\": \"r\", \"reference\": \"p\"}]}" >odd-id.json
run odd-id-find 0 'a\/b\\c\u0085' "$veltrane" find '*' -f odd-id.json
run odd-id-tree 0 '(a/b\c\u0085) -> p (p)' "$veltrane" tree "$(cat odd-id-find.out)" -f odd-id.json
run lone-backslash 2 'the occurrence path "a\" ends in a lone backslash' \
  "$veltrane" tree 'a\' -f odd-id.json

# A chain of 100,000 references, one occurrence each, far below the bound of
# occurrences: its tree would write about 10 GB of indentation (its JSON 89 GB of
# paths), and its matches' paths 35 GB. Measured on the graph before anything is
# written, each is refused in one line that says how much; a part of it is written.
chain 100000 >chain.json
run chain-tree 2 "the tree would write at least 9.3 GiB (10004855588 bytes) in its 100000 occurrences, more than 1.0 GiB (the most that tree writes unless given --all)" \
  "$veltrane" tree -f chain.json
run chain-tree-json 2 "the tree would write at least 82.8 GiB (89010744068 bytes) in its 100000 occurrences" \
  "$veltrane" tree --json -f chain.json
run chain-find 2 "the paths of the 100000 occurrences that match would take at least 31.6 GiB (33940238390 bytes)" \
  "$veltrane" find '*' -f chain.json
run chain-find-json 2 "the paths of the 100000 occurrences that match would take at least " \
  "$veltrane" find '*' --json -f chain.json
run chain-tree-depth 0 "" "$veltrane" tree --depth 1000 -f chain.json
[ "$(wc -l <chain-tree-depth.out)" = 1001 ] || fail "chain-tree-depth: not 1001 lines"
run chain-show 0 "occurrences            1" "$veltrane" show i100000 -f chain.json

# A pipe is read whole (the first bytes that tell STEP from JSON are not lost), a device
# of zeros ends at its first byte, a STEP file through a pipe is refused.
"$veltrane" tree -f "$sample" >tree.expected
run pipe 0 "" "$veltrane" tree -f <(cat "$sample")
cmp -s pipe.out tree.expected || fail "pipe: the tree of a pipe differs from the file's"
run zero 2 "/dev/zero:1:1: malformed JSON" timeout 20 "$veltrane" tree -f /dev/zero
if [ -n "$step_file" ] && [ -f "$step_file" ]; then
  run step-pipe 2 "STEP" "$veltrane" tree -f <(cat "$step_file")
fi
# Nor is a STEP name that is a pipe (which no one writes, or someone does) or a device
# opened: it is refused at once.
if "$veltrane" stat -f "$step_fixture" >/dev/null 2>&1; then
  not_regular="a STEP file must be a regular file, not a pipe or a device"
  mkfifo fifo.stp fed.stp
  ln -s /dev/null device.stp
  cat "$step_fixture" >fed.stp 2>/dev/null &
  feeder=$!
  for name in fifo fed device; do
    run "step-name-$name" 2 "$name.stp: $not_regular" timeout 20 "$veltrane" stat -f "$name.stp"
  done
  kill "$feeder" 2>/dev/null
  wait "$feeder" 2>/dev/null
fi

# A STEP file padded with 8 GiB of NUL bytes after its end, as a sparse file (the
# padding takes no room on disk): the padding is skipped, not read, so the file reads at
# once; a byte after it is still text after the end. (Read byte by byte, such padding
# took the command minutes.)
inch_fixture=$source_dir/tests/step/files/inch.stp
if "$veltrane" stat -f "$inch_fixture" >/dev/null 2>&1; then
  cp "$inch_fixture" padded.stp
  truncate -s +8G padded.stp
  run step-padding 0 "references" "$veltrane" stat -f padded.stp
  printf 'x' >>padded.stp
  run step-padding-then-text 2 "text after the end of the STEP file" "$veltrane" stat -f padded.stp
  rm -f padded.stp
fi

# --- Writing ---------------------------------------------------------------------------
# An empty name (an unset variable in `-f "$FILE"`) names no file: it is refused before
# anything is read, not taken for the sample, and the file to write stays as it was.
empty_file="--file: the name is empty; give the file to open, or leave -f out to open the sample"
empty_output="--output: the name is empty; give the file to write"
echo old >kept.json
run empty-file 2 "$empty_file" "$veltrane" -f "" stat
run empty-file-after 2 "$empty_file" "$veltrane" stat --json -f ""
run empty-file-set 2 "$empty_file" "$veltrane" set trolley V_x 1 --create -f "" -o kept.json
run empty-file-convert 2 "$empty_file" "$veltrane" convert -f "" -o kept.json
[ "$(cat kept.json)" = old ] || fail "empty-file: kept.json changed"
files() { ls -a | grep -v -e '\.out$' -e '\.err$'; }
before=$(files)
run empty-output-set 2 "$empty_output" "$veltrane" set trolley V_x 1 --create -o ""
run empty-output-convert 2 "$empty_output" "$veltrane" convert -f kept.json -o ""
# Nothing after '=': the next argument is no name.
run empty-output-equals 2 "$empty_output" "$veltrane" set trolley V_x 1 --create --output= --force
run empty-file-equals 2 "$empty_file" "$veltrane" --file= tree --json
[ "$(files)" = "$before" ] || fail "empty-output: files were written: $(files)"
# Nor is an empty FROM (tree "$START") taken for the root: it names no part of the tree.
empty_from="FROM: the start of the tree is empty; give a reference's id or an occurrence path from the root, or leave FROM out for the whole tree"
run empty-from 2 "$empty_from" "$veltrane" tree ""
run empty-from-json 2 "$empty_from" "$veltrane" tree --json "" --depth 1

# Past the file-size limit: a failed write, the old file kept, no temporary left.
echo old >limited.json
run file-size-limit 2 "limited.json: cannot write: File too large" \
  bash -c "ulimit -f 4; exec \"\$0\" convert -o limited.json" "$veltrane"
[ "$(cat limited.json)" = old ] || fail "file-size-limit: limited.json changed"
no_temporary file-size-limit
# A link to a file that does not exist yet is written through; one into a missing
# folder fails and stays.
ln -s made.json dangling.json
run dangling-link 0 "" "$veltrane" convert -o dangling.json
[ -L dangling.json ] || fail "dangling-link: the link was replaced"
[ -f made.json ] && "$veltrane" tree -f made.json | cmp -s - tree.expected ||
  fail "dangling-link: the file the link names does not hold the structure"
ln -s no/such/folder/out.json nowhere.json
run link-nowhere 2 "nowhere.json: cannot write" "$veltrane" convert -o nowhere.json
[ -L nowhere.json ] || fail "link-nowhere: the link was replaced"
no_temporary link-nowhere
# A STEP file is not converted onto itself, whatever names the output: the same name,
# another spelling, a link or a hard link (a .json name too). The file stays as it was.
if "$veltrane" stat -f "$step_fixture" >/dev/null 2>&1; then
  cp "$step_fixture" self.stp
  ln -s self.stp self-link.json
  ln self.stp self-hard.json
  for out in self.stp ./self.stp self-link.json self-hard.json; do
    name=self-${out//[.\/]/_}
    "$veltrane" convert -f self.stp -o "$out" >"$name.out" 2>"$name.err"
    code=$?
    [ "$code" = 2 ] || fail "$name: exit code $code, wanted 2"
    grep -qF "cannot write: it is the file being read, self.stp, a STEP file" "$name.err" ||
      fail "$name: stderr lacks the refusal: $(head -c 500 "$name.err")"
    cmp -s self.stp "$step_fixture" || fail "$name: self.stp changed"
  done
  [ -L self-link.json ] || fail "self-link.json: the link was replaced"
fi
# A pipe or a device is written into, not replaced by a file (which, as root, would
# destroy a device: the pipe stands in for one here).
mkfifo pipe.out.json
cat pipe.out.json >received.json &
reader=$!
run into-pipe 0 "" "$veltrane" convert -o pipe.out.json
wait "$reader"
[ -p pipe.out.json ] || fail "into-pipe: the pipe was replaced"
"$veltrane" tree -f received.json | cmp -s - tree.expected ||
  fail "into-pipe: what came through the pipe is not the structure"
if [ "$(id -u)" != 0 ] && [ -c /dev/full ]; then
  run device-full 2 "/dev/full: cannot write: No space left on device" "$veltrane" convert -o /dev/full
fi
# Run as root, a replaced file keeps its owner, group and permissions.
if [ "$(id -u)" = 0 ]; then
  echo old >owned.json
  chown 65534:65534 owned.json
  chmod 640 owned.json
  run owner 0 "" "$veltrane" convert -o owned.json
  [ "$(stat -c %u:%g:%a owned.json)" = 65534:65534:640 ] ||
    fail "owner: owned.json is $(stat -c %u:%g:%a owned.json), not 65534:65534:640"
fi
# Run as root, a link that another user planted in a sticky folder that anyone may write
# is not followed (the system's rule for protected links, which the command keeps since it
# resolves links itself): the file it names, root's, stays as it was.
if [ "$(id -u)" = 0 ]; then
  mkdir -m 1777 sticky
  echo "root's" >root-only.json
  chmod 600 root-only.json
  ln -s "$PWD/root-only.json" sticky/planted.json
  chown -h 65534:65534 sticky/planted.json
  for command in convert "set trolley V_x 1 --create"; do
    run "sticky-${command%% *}" 2 "sticky/planted.json: cannot write: the symbolic link" \
      "$veltrane" $command -o sticky/planted.json
  done
  [ "$(cat root-only.json)" = "root's" ] || fail "sticky: the link's target was replaced"
  [ -L sticky/planted.json ] || fail "sticky: the link was replaced"
fi

# A large convert killed while it writes (once its temporary file is there) ends by the
# signal and leaves no temporary file; its target is as it was or, when the signal came
# after the rename, the whole structure. Whether a signal lands while the temporary file
# is there depends on how busy the machine is (the document tests cover that moment
# without a race), so a run that never caught one says so without failing. Job
# control, so that the background command does not ignore SIGINT.
"$veltrane" convert -f wide.json -o wide.expected
set -m
for sig in INT TERM; do
  caught=0
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    echo old >killed.json
    "$veltrane" convert -f wide.json -o killed.json 2>"killed-$sig.err" &
    pid=$!
    deadline=$((SECONDS + 60))
    # The command's temporary file (a random name); the loop ends when the command has
    # renamed it without being seen, or failed.
    while ! compgen -G '.killed.json.tmp-*' >/dev/null && [ "$SECONDS" -lt "$deadline" ] &&
      read -r first <killed.json && [ "$first" = old ]; do :; done
    kill -s "$sig" "$pid" 2>/dev/null
    wait "$pid"
    code=$?
    no_temporary "killed-$sig"
    read -r first <killed.json
    if [ "$first" = old ]; then
      [ "$code" = $((128 + $(kill -l "$sig"))) ] ||
        fail "killed-$sig: exit code $code, not that of SIG$sig: $(head -c 500 "killed-$sig.err")"
      caught=$((caught + 1))
      [ "$caught" = 2 ] && break
    else
      cmp -s killed.json wide.expected || fail "killed-$sig: killed.json is neither old nor whole"
    fi
  done
  [ "$caught" -gt 0 ] || echo "note: killed-$sig: no write was caught under way in $attempt attempts"
done
set +m

# Concurrent sets of one file all take effect: each waits for the one before.
"$veltrane" convert -o shared.json
pids=()
for i in 1 2 3 4 5 6 7 8; do
  "$veltrane" set trolley "V_mark$i" "$i" --create -f shared.json -o shared.json 2>"set$i.err" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "concurrent set: a set failed: $(cat set*.err)"; done
marks=$("$veltrane" show trolley -f shared.json | grep -o 'V_mark[0-9]=' | sort -u | wc -l)
[ "$marks" = 8 ] || fail "concurrent set: $marks of 8 writes survived"

# So do they in a folder that the writers may write but not read (mode 0300), where no
# lock on the folder itself can be had. Run as root, the writers are another user, whom
# the mode binds.
as_writer=()
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv >/dev/null; then
    as_writer=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    echo "note: write-only folder: skipped, root without setpriv to become another user"
  fi
fi
if [ "$(id -u)" != 0 ] || [ ${#as_writer[@]} != 0 ]; then
  mkdir write-only
  [ "$(id -u)" = 0 ] && chown 65534:65534 write-only
  "${as_writer[@]}" "$veltrane" convert -o write-only/shared.json
  chmod 0300 write-only
  pids=()
  for i in $(seq 1 16); do
    "${as_writer[@]}" "$veltrane" set trolley "V_mark$i" "$i" --create -f write-only/shared.json \
      -o write-only/shared.json 2>"write-only-set$i.err" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || fail "write-only set: a set failed: $(cat write-only-set*.err)"; done
  chmod 0700 write-only
  marks=$("$veltrane" show trolley -f write-only/shared.json | grep -o 'V_mark[0-9]*=' | sort -u | wc -l)
  [ "$marks" = 16 ] || fail "write-only set: $marks of 16 writes survived"
  [ "$(ls -A write-only)" = shared.json ] || fail "write-only set: files were left: $(ls -A write-only)"
fi

# An answer that cannot be written is bad surroundings (exit code 2) with the system's
# reason, in one line; a streamed answer stops at the first failed write.
if [ -c /dev/full ]; then
  for args in "stat" "show wheel.left --json" "tree --all -f doubling.json" "--help" \
              "--version" "tree --help"; do
    timeout 60 "$veltrane" $args >/dev/full 2>full.err
    code=$?
    [ "$code" = 2 ] && [ "$(cat full.err)" = \
      "veltrane: error: cannot write the answer to stdout: No space left on device" ] ||
      fail "stdout-full ($args): exit code $code, stderr: $(head -c 500 full.err)"
  done
fi

# --- A terminal ---------------------------------------------------------------------
# On a terminal a large load shows its progress, and erases the line when done.
script -qec "\"$veltrane\" stat -f wide.json >/dev/null" /dev/null >progress.tty
grep -q 'veltrane: loading wide.json: 100%' progress.tty || fail "progress: no progress line shown"
cr=$'\r'
shown=$(tr -d '\n' <progress.tty)
# What is left after the last line drawn: blanks over it, then a return to its start.
[[ $shown =~ ${cr}\ +${cr}$ ]] ||
  fail "progress: the line was not erased: $(tail -c 200 progress.tty | od -c | tail -3)"

# --- Ids that begin with '-' ---------------------------------------------------------
# They follow "--"; an unknown option is named, with the hint.
printf '%s' "{$format, \"root\": \"root\", \"references\": [{\"id\": \"root\"}, {\"id\": \"-p\"}],
  \"instances\": [{\"id\": \"--help\", \"father\": \"root\", \"reference\": \"-p\"}]}" >dash.json
run dash-show 0 "-p (-p)" "$veltrane" -f dash.json show -- -p
run dash-show-instance 0 "--help (--help)" "$veltrane" show -f dash.json -- --help
run dash-tree 0 "--help (--help) -> -p (-p)" "$veltrane" tree -f dash.json -- --help
run dash-unknown 2 "unknown option \"-p\" (an id or value that begins with '-' goes after --)" \
  "$veltrane" -f dash.json show -p
run dash-set 0 "" "$veltrane" set -f dash.json -o dash-set.json --create -- -p V_x -v
grep -q '"V_x": "-v"' dash-set.json || fail "dash-set: the value was not written: $(cat dash-set.json)"

# --- A real attribute shows as it is ------------------------------------------------
# Not snapped to a whole number as placements are.
for value in 1e-300 2.0000000001 -0.5; do
  run "real-$value-set" 0 "" "$veltrane" set chassis V_mass "$value" -o "real-$value.json"
  run "real-$value-show" 0 "V_mass=$value," "$veltrane" show chassis -f "real-$value.json"
done

# --- A depth is a decimal number of levels -----------------------------------------
# Leading zeros change nothing: on a chain of 12 levels 010 is ten levels, not eight.
chain 12 >chain12.json
"$veltrane" tree --depth 10 -f chain12.json >depth-10.out 2>&1
[ "$(wc -l <depth-10.out)" = 11 ] || fail "depth-10: $(wc -l <depth-10.out) lines, wanted 11"
for given in 010 0010; do
  run "depth-$given" 0 "" "$veltrane" tree --depth "$given" -f chain12.json
  cmp -s "depth-$given.out" depth-10.out || fail "depth-$given: not the tree of --depth 10"
done
"$veltrane" tree --depth 8 -f chain12.json >depth-8.out 2>&1
run depth-08 0 "" "$veltrane" tree --depth 08 -f chain12.json
cmp -s depth-08.out depth-8.out || fail "depth-08: not the tree of --depth 8"

# --- Memory running out ------------------------------------------------------------
# While veltrane sets up and reads its command line and tells its version or a fault of
# the line. The library of VELTRANE_ALLOCATION_FAULT (AllocationFault.cpp, glibc, given
# where the build has it), loaded first, makes the k-th allocation of main throw
# std::bad_alloc, once or from then on. Each run ends as the run without the fault does,
# or as a failure: exit code 2, one line "veltrane: error: ..." that says out of memory,
# and on stdout at most the start of the answer; never std::terminate or a signal.
preload=${VELTRANE_ALLOCATION_FAULT:-}

# sweep NAME MODE ARGS...: MODE "once" fails the k-th allocation alone, "on" every one
# from the k-th. k steps over the allocations of a run without the fault: every 16th of
# the setup, which adds each command's options one after the other, and each of the last
# 48, where the line is read and what it gives is told.
sweep() {
  local name=$1 mode=$2
  shift 2
  "$veltrane" "$@" >"$name.want.out" 2>"$name.want.err"
  local want=$?
  local calls
  calls=$(VELTRANE_COUNT_NEW=1 LD_PRELOAD=$preload "$veltrane" "$@" 2>&1 >/dev/null |
    sed -n 's/^allocations in main: //p')
  if [ -z "$calls" ] || [ "$calls" -le 0 ]; then
    fail "$name: no allocation was counted (is the library preloaded?)"
    return
  fi
  local on=
  [ "$mode" = on ] && on=1
  local k got met=0 wrong=0
  for ((k = 1; k <= calls; k += (k + 48 < calls ? 16 : 1))); do
    VELTRANE_FAIL_NEW_AT=$k VELTRANE_FAIL_NEW_ON=$on LD_PRELOAD=$preload \
      "$veltrane" "$@" >"$name.out" 2>"$name.err"
    got=$?
    if [ "$got" = "$want" ] && cmp -s "$name.out" "$name.want.out" &&
      cmp -s "$name.err" "$name.want.err"; then
      continue
    fi
    if [ "$got" != 2 ] || [ "$(wc -l <"$name.err")" != 1 ] ||
      ! grep -q '^veltrane: error: out of memory' "$name.err"; then
      wrong=$((wrong + 1))
      [ "$wrong" -le 3 ] &&
        fail "$name: allocation $k ($mode): exit code $got, stderr: $(head -c 300 "$name.err")"
      continue
    fi
    met=$((met + 1))
    head -c "$(wc -c <"$name.out")" "$name.want.out" | cmp -s - "$name.out" ||
      fail "$name: allocation $k ($mode): stdout is not the start of the answer"
  done
  [ "$wrong" -gt 3 ] && fail "$name: $((wrong - 3)) more allocations ended so"
  [ "$met" -gt 0 ] || fail "$name: no run ran out of memory"
}

# A fault of the command line and the version, after an option of veltrane's own (no
# file is read: the line is at fault first). Not help: CLI11 makes it in a string stream,
# which takes memory running out for the end of what it writes.
if [ -n "$preload" ]; then
  sweep show-needs-id once -f none.json show
  sweep show-needs-id-on on -f none.json show
  sweep version once -f none.json --version
  sweep version-on on -f none.json --version
  # A whole answer: the modules loaded, the sample read and built into a session, answered
  # in JSON. The JSON library frees a value's children through a vector that it allocates
  # in a destructor, where memory running out ends the process unless the command tells it.
  sweep show-json once show wheel.left --json
else
  echo "memory running out: not tried (no allocation fault library in this build)"
fi

if [ "$failures" != 0 ]; then
  echo "$failures hostile cases failed"
  exit 1
fi
echo "all hostile cases passed"
