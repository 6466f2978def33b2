#!/bin/sh
# The players' texts name no test: no test ctest knows in this build (its whole name, or a
# GoogleTest case's own name after its suite), and no file of the test tree.
# usage: players_texts_check.sh BUILD_FOLDER TEXT...
set -u
build=$1
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# "Suite/Case.Name/Param  # GetParam() = ..." gives Suite/Case.Name and Name.
ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sed 's/ .*//' >"$work/tests"
[ -s "$work/tests" ] || fail "ctest lists no tests in $build"
{
    cat "$work/tests"
    sed -n 's/^[^.]*\.\([A-Za-z][A-Za-z0-9_]*\).*/\1/p' "$work/tests"
} | awk 'length($0) >= 12' | LC_ALL=C sort -u >"$work/names"
found=0
for text in "$@"; do
    if grep -nwF -f "$work/names" "$text"; then
        echo "FAIL: $text names a test (above)" >&2
        found=1
    fi
    if grep -n 'tests/\|_test\.\(cpp\|sh\)\|_check\.sh' "$text"; then
        echo "FAIL: $text names a file of the tests (above)" >&2
        found=1
    fi
done
[ "$found" -eq 0 ] || exit 1
echo "$# players' texts name none of $(wc -l <"$work/names") test names"
