#!/usr/bin/env bash
# Instructions to the first frame, counted by callgrind: exact and repeatable where a clock on a
# shared machine is not. Prints one markdown row per program: all its instructions, in millions,
# and for a Windows program also those in the exe's own code (its image at 0x140000000; callgrind
# names the functions there by their addresses, as it finds no symbols in a PE file).
#
#   bench/callgrind.sh LABEL COMMAND...
#
# Run it as bench/run.sh does: Qt programs with QT_QPA_PLATFORM=offscreen, Windows programs as
# /usr/lib/wine/wine64 PROGRAM.exe with Wine's server and desktop already running for the prefix,
# so that the count is the program's own process from the loader's start to its exit after the
# first frame (--trace-children: the loader executes itself again).
set -uo pipefail
label=$1
shift
out=$(mktemp -d) || exit 1
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$out/cg.%p.%n" \
    "$@" >/dev/null 2>"$out/log" || { echo "| $label | failed | |"; exit 1; }
total=0
own=0
for file in "$out"/cg.*; do
    annotated=$(callgrind_annotate --threshold=100 --inclusive=no "$file" 2>/dev/null) || continue
    t=$(sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' <<<"$annotated" | tr -d ,)
    total=$((total + ${t:-0}))
    # Lines like "22,758,683 (10.19%)  ???:0x0000000140008104 [???]", a recursion's "'2" after it.
    h='[0-9a-f]'
    o=$(awk -v at="[?][?][?]:0x0*140$h$h$h$h$h$h('[0-9]+)? " '$0 ~ at {gsub(",", "", $1); s += $1} END {print s + 0}' <<<"$annotated")
    own=$((own + o))
done
printf '| %s | %s | %s |\n' "$label" "$(awk -v n="$total" 'BEGIN {printf "%.1f M", n / 1e6}')" \
    "$(awk -v n="$own" 'BEGIN {printf "%.1f M", n / 1e6}')"
