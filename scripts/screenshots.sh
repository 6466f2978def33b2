#!/usr/bin/env bash
# Remakes the README's pictures of the window from the program itself, each on a virtual X display
# of its own: docs/screenshot-linux.png from the Linux build, docs/screenshot-windows.png from the
# Windows exe under Wine (with a Wine prefix of its own). Builds neither: run ./run (or
# `cmake --build --preset native`) and scripts/test-windows.sh (or the windows preset) first.
# usage: scripts/screenshots.sh [output folder, default docs]
# Programs: KORVO_LINUX_PROGRAM (default build/native/korvo_settings, else build/ci/...),
#           KORVO_WINDOWS_PROGRAM (default build/windows/korvo_settings.exe).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out=$(realpath -m "${1:-$root/docs}")
mkdir -p "$out"

linux=${KORVO_LINUX_PROGRAM:-}
if [ -z "$linux" ]; then
    for b in native ci; do
        [ -x "$root/build/$b/korvo_settings" ] && { linux=$root/build/$b/korvo_settings; break; }
    done
fi
windows=${KORVO_WINDOWS_PROGRAM:-$root/build/windows/korvo_settings.exe}
[ -z "$linux" ] || linux=$(realpath "$linux")
windows=$(realpath -m "$windows")
if [ -z "$linux" ] || [ ! -x "$linux" ]; then
    echo "No Linux build: run ./run first." >&2
    exit 1
fi
[ -f "$windows" ] || { echo "No $windows: run scripts/test-windows.sh first." >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb on a free display (Xvfb picks the number) and exports DISPLAY.
start_display() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
    rm "$work/display"
}

# <png> : waits for the window titled korvo_settings of the program started last, lets it draw,
# and saves just that window.
shoot() {
    local id='' pid=${pids[-1]}
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window appeared" >&2; exit 1; }
        id=$(xdotool search --onlyvisible --name '^korvo_settings$' 2>/dev/null | head -1) || true
        [ -n "$id" ] && break
        sleep 0.2
    done
    [ -n "$id" ] || { echo "no korvo_settings window appeared" >&2; exit 1; }
    # A moment for the first paint after mapping: this is a picture, not a test.
    sleep 3
    import -window "$id" "$1"
    echo "$1: $(identify -format '%wx%h' "$1")"
}

# Empty folders to start in: the program writes nothing until Save, but start it somewhere harmless.
mkdir -p "$work/linux" "$work/windows"

start_display
(cd "$work/linux" && exec env -u QT_QPA_PLATFORM "$linux") &
pids+=($!)
shoot "$out/screenshot-linux.png"

start_display
export WINEPREFIX=$root/build/screenshots/wineprefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.korvo-ready" ]; then
    rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    # Wine's Tahoma stands in for the Windows GUI font, as in scripts/test-windows.sh.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    # Without a window manager Wine draws the title bar itself, as Windows would.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.korvo-ready"
fi
cp "$windows" "$work/windows/korvo_settings.exe"
(cd "$work/windows" && exec wine korvo_settings.exe) &
pids+=($!)
shoot "$out/screenshot-windows.png"
