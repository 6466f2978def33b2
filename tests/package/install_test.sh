#!/bin/sh
# install_test.sh <cmake> <build dir> <expected file list>
# `cmake --install` into a fresh prefix places exactly the expected files, the programs executable,
# the menu entry, the metainfo and the icon agree on the names that tie them together, and man
# finds both programs' pages in English and in Russian.
set -u
cmake=$1 build=$2 expected=$3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; fail "cmake --install failed"; }
(cd "$tmp/prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$tmp/got"
LC_ALL=C sort "$expected" >"$tmp/want"
diff -u "$tmp/want" "$tmp/got" || fail "installed files differ from $expected (- expected, + installed)"

p=$tmp/prefix
for f in bin/korvo_settings bin/korvo_settings-launcher; do
    [ -x "$p/$f" ] || fail "$f is not executable"
done
for f in share/applications/* share/metainfo/* share/icons/hicolor/128x128/apps/*; do
    [ ! -x "$p/$f" ] || fail "$f is executable"
done

entry=$(cd "$p/share/applications" && echo *.desktop)
id=${entry%.desktop}
value() { sed -n "s/^$1=//p" "$p/share/applications/$entry"; }
[ "$(value Icon)" = "$id" ] || fail "Icon=$(value Icon) in $entry is not the id $id"
[ -f "$p/share/icons/hicolor/128x128/apps/$id.png" ] || fail "no icon named $id.png"
[ -x "$p/bin/$(value Exec | cut -d' ' -f1)" ] || fail "Exec=$(value Exec) is not an installed program"
[ "$(value StartupWMClass)" = korvo_settings ] || fail "StartupWMClass is not the program's window class"
meta=$p/share/metainfo/$id.metainfo.xml
[ -f "$meta" ] || fail "no metainfo named $id.metainfo.xml"
grep -q "<id>$id</id>" "$meta" || fail "the metainfo's <id> is not $id"
grep -q "<launchable type=\"desktop-id\">$entry</launchable>" "$meta" ||
    fail "the metainfo does not launch $entry"
bin=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$meta")
[ -x "$p/bin/$bin" ] || fail "the metainfo provides the binary '$bin', which is not installed"
# The manual pages are found by name: English by default, Russian with -L ru.
for prog in korvo_settings korvo_settings-launcher; do
    MANPATH=$p/share/man LC_ALL=C.UTF-8 LANGUAGE= MANWIDTH=80 man "$prog" 2>&1 | grep -q '^DESCRIPTION' ||
        fail "man $prog does not show the English page"
    MANPATH=$p/share/man LC_ALL=C.UTF-8 MANWIDTH=80 man -L ru "$prog" 2>&1 | grep -q '^ОПИСАНИЕ' ||
        fail "man -L ru $prog does not show the Russian page"
done
echo "installed: $(wc -l <"$tmp/got") files as expected"
