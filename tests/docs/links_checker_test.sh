#!/bin/sh
# The link checker itself, on a fixture of links that resolve and links that do not: it must name
# each broken one, by line, and nothing else, and fail.
# usage: links_checker_test.sh CHECK_LINKS_PY
set -u
checker=$1
cd "$(dirname "$0")/fixtures" || exit 1
got=$(python3 "$checker" guide.md)
status=$?
want='guide.md:24: #steam-proton-и-steam-deck: no heading makes this anchor
guide.md:25: #Linux-и-Wine: no heading makes this anchor
guide.md:26: #notes-2: no heading makes this anchor
guide.md:27: missing.md: no such file
guide.md:28: other.md#nowhere: no heading makes this anchor
guide.md:29: pictures/missing.png: no such file
guide.md:30: other.txt#top: an anchor into a file that is not Markdown'
if [ "$got" != "$want" ]; then
    printf 'FAIL: the checker reported\n%s\n\ninstead of\n%s\n' "$got" "$want" >&2
    exit 1
fi
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status with broken links, not 1" >&2; exit 1; }
echo "the checker names the 7 broken links of the fixture and fails"
