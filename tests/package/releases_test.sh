#!/bin/bash
# releases_test.sh <cmake> <source dir>
# cmake/releases.cmake turns a release history into the .deb's changelog and the metainfo's
# <releases>: a history with two releases and the characters CMake treats specially (; [ ])
# and XML must escape (& < >) comes out whole, dated right, parsed by dpkg's own parser; a
# malformed history stops the configure with a message naming the line.
set -euo pipefail
cmake=$1 src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$tmp/run.cmake" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
include(${SRC}/cmake/releases.cmake)
message(STATUS "newest: ${KORVO_VERSION} ${KORVO_RELEASE_DATE}")
korvo_write_releases(korvo-settings "A Maintainer <a@example.invalid>" ${OUT}/changelog xml)
file(WRITE ${OUT}/releases.xml "${xml}")
CMAKE
run() { # <history file>: cmake's output
    "$cmake" -D SRC="$src" -D OUT="$tmp" -D KORVO_CHANGELOG="$1" -P "$tmp/run.cmake" 2>&1
}

cat >"$tmp/CHANGELOG.md" <<'MD'
# Release history

An introduction; with [brackets] and a - dash.

## 1.1 (2027-03-01)

- Fixed: a; b [c] & <d> in `code`.
- A long item that goes on and on, well past the eighty columns of a changelog line, and
  continues on a second line of the history.

## 1.0 (2026-12-13)

- First.
MD
out=$(run "$tmp/CHANGELOG.md") || { echo "$out"; fail "a good history was refused"; }
grep -qx -- '-- newest: 1.1 2027-03-01' <<<"$out" || { echo "$out"; fail "newest release not 1.1 of 2027-03-01"; }

parse() { dpkg-parsechangelog -l "$tmp/changelog" "$@"; }
[ "$(parse -S Version)" = 1.1 ] || fail "changelog's newest version: $(parse -S Version)"
[ "$(parse -S Date)" = "Mon, 1 Mar 2027 00:00:00 +0000" ] || fail "1.1's date: $(parse -S Date)"
[ "$(parse -o 1 -c 1 -S Version)" = 1.0 ] || fail "second entry's version: $(parse -o 1 -c 1 -S Version)"
[ "$(parse -o 1 -c 1 -S Date)" = "Sun, 13 Dec 2026 00:00:00 +0000" ] || fail "1.0's date"
[ "$(parse -S Maintainer)" = "A Maintainer <a@example.invalid>" ] || fail "maintainer: $(parse -S Maintainer)"
awk 'length > 80' "$tmp/changelog" | grep -v '^ -- ' && fail "changelog lines over 80 columns"
cat >"$tmp/want-1.1" <<'TXT'
  * Fixed: a; b [c] & <d> in code.
  * A long item that goes on and on, well past the eighty columns of a changelog
    line, and continues on a second line of the history.
TXT
sed -n '/^korvo-settings (1.1)/,/^ -- /p' "$tmp/changelog" | sed '1,2d;$d' | sed '$d' |
    diff -u "$tmp/want-1.1" - || fail "1.1's entry differs (- expected, + made)"

cat >"$tmp/want.xml" <<'XML'
    <release version="1.1" date="2027-03-01">
      <description>
        <ul>
          <li>Fixed: a; b [c] &amp; &lt;d&gt; in code.</li>
          <li>A long item that goes on and on, well past the eighty columns of a changelog line, and continues on a second line of the history.</li>
        </ul>
      </description>
    </release>
    <release version="1.0" date="2026-12-13">
      <description>
        <ul>
          <li>First.</li>
        </ul>
      </description>
    </release>
XML
diff -u "$tmp/want.xml" "$tmp/releases.xml" || fail "<releases> differ (- expected, + made)"
echo "two releases: changelog and <releases> as expected"

# Each malformed history: its text and the words the refusal must contain.
bad() { # <case> <expected words> <history>
    printf '%s\n' "$3" >"$tmp/bad.md"
    if out=$(run "$tmp/bad.md"); then fail "$1: accepted"; fi
    grep -qF -- "$2" <<<"$out" || { echo "$out"; fail "$1: no \"$2\""; }
    echo "$1: refused, \"$2\""
}
bad no-date 'a heading that is not' $'## 1.2\n\n- x'
bad no-release 'names no release' $'# Release history\n\nNothing yet.'
bad no-items 'release 1.2 lists no change' $'## 1.2 (2027-01-01)\n\n## 1.1 (2026-01-01)\n\n- x'
bad twice 'version 1.1 twice' $'## 1.1 (2027-01-01)\n\n- x\n\n## 1.1 (2026-01-01)\n\n- y'
bad stray-text 'neither an item nor its continuation: stray' $'## 1.1 (2027-01-01)\n\nstray'
