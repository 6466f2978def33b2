#!/bin/bash
# manpages_test.sh <folder of the built pages: man1/ and ru/man1/>
# Both programs have a page in English and in Russian; man renders each without a warning (the
# English ones in an ASCII locale too), mandb's parser finds each one's whatis line, and each
# says where settings.xml goes, what KORVO_SETTINGS_DIR does and how command.bat is started
# (wine, else wine64, else xdg-open).
set -euo pipefail
dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

want="./man1/korvo_settings-launcher.1.gz
./man1/korvo_settings.1.gz
./ru/man1/korvo_settings-launcher.1.gz
./ru/man1/korvo_settings.1.gz"
diff -u <(echo "$want") <(cd "$dir" && find . -name '*.gz' | LC_ALL=C sort) ||
    fail "built pages differ (- expected, + built)"

render() { # <locale> <page>: the text, failing on any warning of man or groff
    local out err
    err=$(LC_ALL=$1 MANWIDTH=80 man --warnings -l "$2" 2>&1 >/dev/null) || fail "$2: man failed"
    [ -z "$err" ] || { echo "$err"; fail "$2: warnings in $1"; }
    LC_ALL=$1 MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$2" 2>/dev/null | col -b
}

for page in "$dir"/man1/*.gz "$dir"/ru/man1/*.gz; do
    name=$(basename "$page" .1.gz)
    text=$(render C.UTF-8 "$page")
    case $page in
    */ru/man1/*) heading=ОПИСАНИЕ ;;
    *)
        heading=DESCRIPTION
        render C "$page" >/dev/null
        ;;
    esac
    grep -q "^$heading" <<<"$text" || fail "$page: no $heading section"
    # One line, one blank between words: a phrase may be broken across lines.
    flat=$(tr -s ' \n' '  ' <<<"$text")
    for phrase in settings.xml command.bat KORVO_SETTINGS_DIR 'wine start /unix' wine64 xdg-open; do
        grep -qF -- "$phrase" <<<"$flat" || fail "$page: says nothing of $phrase"
    done
    whatis=$(lexgrog "$page") || fail "$page: lexgrog finds no whatis line"
    grep -qF ": \"$name - " <<<"$whatis" || fail "$page: whatis line is not \"$name - ...\": $whatis"
    echo "$page: renders cleanly; $(sed 's/^[^"]*"//; s/"$//' <<<"$whatis")"
done
