#!/bin/bash
# deb_test.sh <cpack> <build dir> <expected file list>
# Builds the .deb with cpack, checks its fields and contents, unpacks it into a throw-away root
# (the machine's own packages stay untouched) and starts what it installed, headless.
set -u
cpack=$1 build=$2 expected=$3
tmp=$(mktemp -d) || exit 1
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack failed"; }
debs=("$tmp"/out/*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"
[ "$(basename "$deb")" = "korvo-settings_1.0_$(dpkg --print-architecture).deb" ] ||
    fail "unexpected package file name"

# Fields. Depends: the Qt 6 runtime libraries the program links, found by dpkg-shlibdeps, and the
# platform plugins that Qt loads at run time and no linker records.
field() { dpkg-deb -f "$deb" "$1"; }
echo "Depends: $(field Depends)"
names() { tr ',|' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep .; }
for dep in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libc6 libstdc++6; do
    field Depends | names | grep -qx -- "$dep" || fail "Depends lacks $dep"
done
field Depends | names | grep -- '-dev$' && fail "Depends names a development package"
field Recommends | names | grep -qx xdg-utils || fail "Recommends lacks xdg-utils (it opens command.bat)"
[ "$(field Package)" = korvo-settings ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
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

root=$tmp/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"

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

KORVO_SETTINGS_DIR="$tmp/a folder/Korvo" runs_in launcher-folder "$tmp/a folder/Korvo" \
    "$root/usr/bin/korvo_settings-launcher"

# A folder the launcher cannot make: it says so and does not start the program elsewhere.
mkdir -p "$tmp/blocked" && : >"$tmp/blocked/korvo_settings"
if HOME=$tmp/blocked "$root/usr/bin/korvo_settings-launcher" >"$tmp/blocked.log" 2>&1; then
    fail "launcher-blocked: succeeded although ~/korvo_settings is a file"
fi
grep -q "cannot use the folder $tmp/blocked/korvo_settings" "$tmp/blocked.log" ||
    { cat "$tmp/blocked.log"; fail "launcher-blocked: no message naming the folder"; }
echo "launcher-blocked: refused with a message"
