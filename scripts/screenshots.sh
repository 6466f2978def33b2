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

. "$root/scripts/virtual-display.sh"

# A display of its own for each picture.
start_display() {
    local xvfb_pid
    korvo_start_xvfb xvfb_pid 1024x768x24 || exit 1
    pids+=("$xvfb_pid")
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
korvo_make_wine_prefix "$root/build/screenshots/wineprefix" || exit 1
korvo_use_wine_prefix "$root/build/screenshots/wineprefix"
cp "$windows" "$work/windows/korvo_settings.exe"
(cd "$work/windows" && exec wine korvo_settings.exe) &
pids+=($!)
shoot "$out/screenshot-windows.png"
