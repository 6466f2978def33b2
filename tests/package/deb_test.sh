#!/bin/bash
# deb_test.sh <.deb> <source dir> <expected file list>
# Checks the .deb that the dist target packed: its fields and contents, one time and root for
# every entry, the changelog, copyright file and metainfo against the sources, then unpacks it
# into a throw-away root (the machine's own packages stay untouched) and starts what it
# installed, headless.
set -u
deb=$(readlink -f "$1") src=$2 expected=$3
tmp=$(mktemp -d) || exit 1
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$deb" ] || fail "no package at $deb"
echo "package: $(basename "$deb")"

# Fields. Depends: the Qt 6 runtime libraries the program links, found by dpkg-shlibdeps, the
# platform plugins that Qt loads at run time and no linker records, and Qt's Russian translation,
# which it reads at start.
field() { dpkg-deb -f "$deb" "$1"; }
echo "Depends: $(field Depends)"
names() { tr ',|' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep .; }
for dep in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins qt6-translations-l10n libc6 \
    libstdc++6; do
    field Depends | names | grep -qx -- "$dep" || fail "Depends lacks $dep"
done
field Depends | names | grep -- '-dev$' && fail "Depends names a development package"
# Recommends: xdg-utils opens command.bat where Wine is missing; Qt's Wayland plugin gives the
# window its app id in a Wayland session (without it Qt goes through XWayland). The window opens
# without either, and an X11-only system has no use for the plugin, so neither is a Depends.
[ "$(field Recommends)" = "xdg-utils, qt6-wayland" ] || fail "Recommends: $(field Recommends)"
[ "$(field Package)" = korvo-settings ] || fail "Package: $(field Package)"
field Suggests | names | grep -qx wine || fail "Suggests lacks wine (it runs command.bat)"
# It sets a game's options; it is not a game itself.
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Contents: exactly the installed files under /usr, owned by root, with the right modes.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' | LC_ALL=C sort -k3 >"$tmp/contents"
while read -r f; do
    case $f in
    bin/*) mode=-rwxr-xr-x ;;
    *) mode=-rw-r--r-- ;;
    esac
    echo "$mode root/root ./usr/$f"
done <"$expected" | LC_ALL=C sort -k3 >"$tmp/want"
diff -u "$tmp/want" "$tmp/contents" || fail "package contents differ (- expected, + in the .deb)"
dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" {print}' | grep . &&
    fail "folders not drwxr-xr-x"

# One time for every entry of both tars and for the ar members: the last commit's, unless the
# build was given SOURCE_DATE_EPOCH; numeric owner 0/0 everywhere.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct)}
want_time=$(TZ=UTC0 date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
(cd "$tmp" && ar x "$deb") || fail "ar x failed"
for member in control.tar.xz data.tar.xz; do
    [ -f "$tmp/$member" ] || fail "no $member in the .deb"
    TZ=UTC0 tar --numeric-owner --full-time -tvJf "$tmp/$member" |
        awk -v t="$want_time" '$2 != "0/0" || $4 " " $5 != t' >"$tmp/odd"
    [ -s "$tmp/odd" ] && { cat "$tmp/odd"; fail "$member: entries not 0/0 at $want_time"; }
done
TZ=UTC0 ar tv "$deb" | awk '{print $2}' | sort -u >"$tmp/owners"
[ "$(cat "$tmp/owners")" = 0/0 ] || fail "ar members owned by $(tr '\n' ' ' <"$tmp/owners")"
ar_time=$(TZ=UTC0 date -d "@$epoch" '+%b %e %H:%M %Y')
TZ=UTC0 ar tv "$deb" | grep -vF "$ar_time" && fail "ar members not dated $ar_time"

root=$tmp/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"

# Compressed with gzip -9n: no name and no time in the header (flags 0, mtime 0), and the
# best-compression mark.
for gz in $(cd "$root" && find . -name '*.gz' | LC_ALL=C sort); do
    head=$(od -An -tx1 -N10 "$root/$gz" | tr -d ' \n')
    [ "$head" = 1f8b0800000000000203 ] || fail "$gz: gzip header $head is not that of gzip -9n"
done

# The changelog, the metainfo and the package agree on the version; the release history
# (CHANGELOG.md) names it in its newest heading.
doc=$root/usr/share/doc/korvo-settings
version=$(field Version)
zcat "$doc/changelog.gz" >"$tmp/changelog" || fail "changelog.gz does not unpack"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$version" ] ||
    fail "changelog's version is not $version"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Source)" = korvo-settings ] ||
    fail "changelog does not name korvo-settings"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Maintainer)" = "$(field Maintainer)" ] ||
    fail "changelog's maintainer is not the package's"
grep -qx "## $version ([0-9-]*)" <(grep -m1 '^## ' "$src/CHANGELOG.md") ||
    fail "CHANGELOG.md's newest release is not $version"
meta=$root/usr/share/metainfo/io.github.korvo_settings.metainfo.xml
[ "$(grep -m1 -o '<release version="[^"]*"' "$meta")" = "<release version=\"$version\"" ] ||
    fail "the metainfo's newest release is not $version"

# The copyright file is machine-readable and carries LICENSE's text for every file.
cr=$doc/copyright
[ "$(head -1 "$cr")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "copyright: not the machine-readable format"
grep -q '^Files: \*$' "$cr" || fail "copyright: no paragraph for all files"
grep -q '^Files: .*resources/icon.png' "$cr" || fail "copyright: the pictures are not named"
grep -q "^Copyright: $(sed -n 's/^Copyright (c) //p' "$src/LICENSE")\$" "$cr" ||
    fail "copyright: not LICENSE's holder"
# The stand-alone licence paragraph: the one that starts with its License: line.
awk -v RS= '/^License: Expat\n/' "$cr" | tail -n +2 | sed 's/^ //; s/^\.$//' >"$tmp/licence"
sed -n '/^Permission is hereby granted/,$p' "$src/LICENSE" | diff -u - "$tmp/licence" ||
    fail "copyright: the licence text is not LICENSE's"

# The players' guides travel as they are in the source, English and Russian.
for guide in README.md README.ru.md; do
    zcat "$doc/$guide.gz" | cmp -s - "$src/$guide" || fail "$guide.gz is not the source's $guide"
done

# The program shows a window and stays until it is closed. Each case starts it, waits until Qt
# has loaded its platform plugin (the window is being made), checks a moment later that it is
# still running, in the expected folder, and ends it.
state() { [ -r "/proc/$1/stat" ] && sed 's/^.*) //' "/proc/$1/stat" | cut -d' ' -f1; }
alive() { local s; s=$(state "$1") && [ "$s" != Z ] && [ "$s" != X ]; }
runs_in() { # <case> <expected working directory> <command...>
    local name=$1 want=$2
    shift 2
    "$@" >"$tmp/$name.log" 2>&1 &
    local pid=$! tries=0
    pids+=("$pid")
    until grep -q libqoffscreen "/proc/$pid/maps" 2>/dev/null; do
        alive "$pid" || { cat "$tmp/$name.log"; fail "$name: exited before opening its window"; }
        tries=$((tries + 1))
        [ $tries -lt 600 ] || fail "$name: Qt's platform plugin not loaded after a minute"
        sleep 0.1
    done
    sleep 1
    alive "$pid" || { cat "$tmp/$name.log"; fail "$name: exited while its window was open"; }
    [ "$(readlink "/proc/$pid/exe")" = "$root/usr/bin/korvo_settings" ] ||
        fail "$name: running $(readlink "/proc/$pid/exe"), not the unpacked program"
    [ "$(readlink "/proc/$pid/cwd")" = "$want" ] ||
        fail "$name: working in $(readlink "/proc/$pid/cwd"), not $want"
    kill -TERM "$pid"
    wait "$pid"
    echo "$name: ran in $want"
}

export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY KORVO_SETTINGS_DIR

mkdir -p "$tmp/here"
(cd "$tmp/here" && runs_in program "$tmp/here" "$root/usr/bin/korvo_settings") || exit 1
[ -z "$(ls -A "$tmp/here")" ] || fail "program: wrote $(ls -A "$tmp/here") without a save"

mkdir -p "$tmp/home"
HOME=$tmp/home runs_in launcher "$tmp/home/korvo_settings" "$root/usr/bin/korvo_settings-launcher"

# A chosen folder is used as it is; it must exist (the launcher never makes one).
mkdir -p "$tmp/a folder/Korvo"
KORVO_SETTINGS_DIR="$tmp/a folder/Korvo" runs_in launcher-folder "$tmp/a folder/Korvo" \
    "$root/usr/bin/korvo_settings-launcher"

# A folder the launcher cannot use: it says so and does not start the program elsewhere. With no
# display it has nowhere to show its message box, so stderr alone carries the message.
mkdir -p "$tmp/blocked" && : >"$tmp/blocked/korvo_settings"
if HOME=$tmp/blocked "$root/usr/bin/korvo_settings-launcher" >"$tmp/blocked.log" 2>&1; then
    fail "launcher-blocked: succeeded although ~/korvo_settings is a file"
fi
grep -qF "korvo_settings-launcher: Программа не запущена: папка \"$tmp/blocked/korvo_settings\" \
не годится для settings.xml: Это не папка. " "$tmp/blocked.log" ||
    { cat "$tmp/blocked.log"; fail "launcher-blocked: no message naming the folder"; }
echo "launcher-blocked: refused with a message"
