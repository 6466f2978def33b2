#!/usr/bin/env bash
# reproducible.sh <dist folder of a build of the current commit>
# reproducible.sh --build-only: only the second build, kept as below (./test makes it ahead).
# Builds the packages a second time, from a clone of the commit checked out here (HEAD), in
# another folder (with a blank in its path), with another umask, time zone and locale, and
# compares the .deb, the zip and the exe inside the zip by SHA-256 with those in <dist>. On a
# difference diffoscope shows where the bytes part. Ends with a summary line in ctest's words,
# which ./test counts.
# The second build's packages are kept in build/reproducible/, named by the commit and the
# installed Debian packages: the claim checked is that these build the same bytes wherever they
# are built, so a later run here with both unchanged compares its own first build with them and
# does not build the commit again. Another commit, or any package upgraded, builds it again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_only=
[ "${1:-}" = --build-only ] && build_only=yes

if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
    echo "NOTE: uncommitted changes here; the second build has only what HEAD holds"
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvo rebuild.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
commit=$(git -C "$root" rev-parse HEAD)
tools=$(dpkg-query -W -f='${Package} ${Version} ${Architecture}\n' | sha256sum | cut -c1-16)
kept="$root/build/reproducible/$commit-$tools"

build_in_another_place() { # leaves the packages in $tmp/another place/korvo_settings/dist
    local clone="$tmp/another place/korvo_settings"
    echo "second build: $commit in $clone, umask 077, TZ=KORVO-11:30, LC_ALL=C.UTF-8"
    (
        # The checkout too: its files are then readable by their owner alone.
        umask 077
        export TZ=KORVO-11:30 LC_ALL=C.UTF-8
        git init --quiet "$clone"
        # HEAD by name: a commit that no branch points at is fetched too.
        git -C "$clone" fetch --quiet "$root" HEAD
        [ "$(git -C "$clone" rev-parse FETCH_HEAD)" = "$commit" ] || { echo "HEAD moved"; exit 1; }
        git -C "$clone" checkout --quiet --detach FETCH_HEAD
        cd "$clone"
        scripts/package.sh
    ) >"$tmp/package.log" 2>&1 || { tail -n 40 "$tmp/package.log"; echo "the second build failed"; }
}
keep() { # <dist>: kept only whole, so that a build that failed or stopped half-way is made again
    [ -f "$1/SHA256SUMS" ] || return 0
    rm -rf "$kept" "$kept.tmp"
    mkdir -p "$kept.tmp" && cp -p "$1"/* "$kept.tmp"/ && touch "$kept.tmp/complete" &&
        mv "$kept.tmp" "$kept"
}

if [ -f "$kept/complete" ]; then
    echo "second build: $commit, built in another place with the same packages, kept in $kept"
    second=$kept
else
    build_in_another_place
    second="$tmp/another place/korvo_settings/dist"
    keep "$second"
fi
if [ -n "$build_only" ]; then
    [ -f "$kept/complete" ]
    exit
fi
first=$(cd "$1" && pwd)

one() { # <file name pattern> in <dist>: the one file that matches, or nothing
    local found=("$1"/$2)
    [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] && echo "${found[0]}"
}
unzip_exe() { # <zip> <target>
    unzip -p "$1" '*/korvo_settings.exe' >"$2"
}
passed=0 failed=0
compare() { # <what> <first file> <second file>
    local what=$1 a=$2 b=$3
    if [ ! -f "$a" ] || [ ! -f "$b" ]; then
        echo "FAIL $what: missing (${a:-none} / ${b:-none})"
        failed=$((failed + 1))
        return
    fi
    local sa sb
    sa=$(sha256sum <"$a" | cut -d' ' -f1)
    sb=$(sha256sum <"$b" | cut -d' ' -f1)
    echo "$what:"
    echo "  $sa  first build"
    echo "  $sb  second build"
    if [ "$sa" = "$sb" ]; then
        passed=$((passed + 1))
    else
        echo "FAIL $what: the builds differ; diffoscope says:"
        diffoscope --text - "$a" "$b" 2>&1 | head -n 300 || true
        failed=$((failed + 1))
    fi
}

deb1=$(one "$first" '*.deb') || true
deb2=$(one "$second" '*.deb') || true
zip1=$(one "$first" '*.zip') || true
zip2=$(one "$second" '*.zip') || true
compare ".deb" "$deb1" "$deb2"
compare "zip" "$zip1" "$zip2"
exe1="" exe2=""
[ -n "$zip1" ] && unzip_exe "$zip1" "$tmp/first.exe" && exe1=$tmp/first.exe
[ -n "$zip2" ] && unzip_exe "$zip2" "$tmp/second.exe" && exe2=$tmp/second.exe
compare "exe in the zip" "$exe1" "$exe2"

total=$((passed + failed))
echo "$((100 * passed / total))% tests passed, $failed tests failed out of $total (reproducible packages)"
[ "$failed" -eq 0 ]
