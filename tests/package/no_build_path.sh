#!/bin/sh
# no_build_path.sh <program> <folder>...
# None of the folders (the checkout's, the build's) appears anywhere in the program as built,
# debug information included: a rebuild elsewhere must give the same bytes.
set -eu
program=$1
shift
[ -f "$program" ] || { echo "FAIL: no program at $program" >&2; exit 1; }
for folder in "$@"; do
    hits=$(grep -caF -- "$folder" "$program" || true)
    if [ "$hits" -ne 0 ]; then
        strings -a "$program" | grep -F -- "$folder" | head -n 5
        echo "FAIL: $folder appears in $program ($hits lines)" >&2
        exit 1
    fi
done
echo "$(basename "$program"): names none of $*"
