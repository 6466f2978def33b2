#!/usr/bin/env bash
# Packs what `cmake --install` places into the .deb or the Windows zip, so that the same commit
# gives the same bytes wherever and whenever it is built: every time stamp is SOURCE_DATE_EPOCH
# (the last commit's time unless the caller sets it), entries are sorted, owned by root (0/0)
# and have fixed modes, whatever the umask and the time zone.
#   pack.sh <source dir> <build dir> <output dir> <newest release date> deb <name> <control>
#   pack.sh <source dir> <build dir> <output dir> <newest release date> zip <name>
# The dist target of cmake/install.cmake runs it, with $CMAKE the cmake that configured the build.
set -euo pipefail
cmake=${CMAKE:-cmake}
source_dir=$1 build=$2 out=$3 release_date=$4 kind=$5 name=$6

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    # A source tree without its history (an unpacked tarball) falls back to the newest release's
    # date, which is part of the tree.
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) ||
        SOURCE_DATE_EPOCH=$(date -u -d "$release_date" +%s)
fi
export SOURCE_DATE_EPOCH
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Modes as Debian and zip readers expect them, not as the umask left them: folders and programs
# 0755, every other file 0644; every time the same.
normalise() {
    find "$1" -type d -exec chmod 0755 {} +
    find "$1" -type f -perm /111 -exec chmod 0755 {} +
    find "$1" -type f ! -perm /111 -exec chmod 0644 {} +
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

case $kind in
deb)
    control=$7
    # Laid out as dpkg-shlibdeps expects a package being built: debian/<package>/...
    root=$tmp/debian/pkg
    DESTDIR=$root "$cmake" --install "$build" --prefix /usr --strip >"$tmp/install.log" ||
        { cat "$tmp/install.log"; exit 1; }
    # As Debian strips: the compiler's notes go too.
    programs=(usr/bin/korvo_settings usr/bin/korvo_settings-launcher)
    (cd "$root" && strip --remove-section=.comment --remove-section=.note "${programs[@]}")
    # The libraries the programs link, with the versions they need (Qt, libstdc++, libc).
    mkdir "$root/DEBIAN"
    : >"$tmp/debian/control"
    shlibs=$(cd "$tmp" && dpkg-shlibdeps -O "${programs[@]/#/${root#"$tmp"/}/}")
    shlibs=${shlibs#shlibs:Depends=}
    # As dpkg-gencontrol counts it: KiB per file, rounded up, and one for each other entry.
    size=$(find "$root" -mindepth 1 -printf '%y %s\n' |
        awk '{ n += ($1 == "f") ? int(($2 + 1023) / 1024) : 1 } END { print n + 0 }')
    sed -e "s/\${shlibs:Depends}/$shlibs/" -e "s/\${installed-size}/$size/" "$control" \
        >"$root/DEBIAN/control"
    (cd "$root" && find usr -type f | LC_ALL=C sort | xargs -d '\n' md5sum) >"$root/DEBIAN/md5sums"
    normalise "$root"
    # dpkg-deb sorts the entries, makes them root:root and takes its times from
    # SOURCE_DATE_EPOCH; one compressor thread, so the xz stream does not depend on the machine.
    dpkg-deb --root-owner-group --threads-max=1 -Zxz --build "$root" "$out/$name.deb" >/dev/null
    ;;
zip)
    stage=$tmp/$name
    # binutils' strip gives the exe SOURCE_DATE_EPOCH as its header time (the link left it 0)
    # and a header checksum to match.
    "$cmake" --install "$build" --prefix "$stage" --strip >"$tmp/install.log" ||
        { cat "$tmp/install.log"; exit 1; }
    normalise "$stage"
    # zip records local time: in UTC that is SOURCE_DATE_EPOCH itself. -X leaves out owners and
    # extra time fields, -D the folder entries; the names come sorted.
    (cd "$tmp" && find "$name" -type f | LC_ALL=C sort |
        TZ=UTC0 zip -q -X -D -9 -@ "$out/$name.zip")
    # The exe beside the zip is the one in it, for those who check it after unpacking.
    cp -p "$stage/korvo_settings.exe" "$out/"
    ;;
*)
    echo "pack.sh: unknown kind $kind" >&2
    exit 2
    ;;
esac
