#!/usr/bin/env bash
# Builds the Windows program and its tests with MinGW-w64 and runs the suite under Wine, on a
# virtual X display of its own, with a Wine prefix of its own in build/windows/wineprefix.
# Prints ctest's summary; exits non-zero when anything fails.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows || exit 1

export WINEPREFIX="$root/build/windows/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No offers to download Mono or Gecko: the program needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=
cleanup() {
    wineserver -k 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

if [ ! -f "$WINEPREFIX/.korvo-ready" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    # Wine's own fonts: Tahoma stands in for the default GUI font ("MS Shell Dlg"); without it
    # in the prefix Wine picks whatever sans-serif fontconfig offers.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" || exit 1
    # With no window manager on the virtual display, Wine draws the title bars itself.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.korvo-ready"
fi

# A display number nobody uses.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$display"

# Keep one Wine running for the whole suite: ctest asks every test program for its list of tests
# before it starts, and a cold start of Wine would not answer in time.
wineserver -p
wine cmd /c exit >/dev/null 2>&1

# One test at a time: the window tests need the keyboard focus for themselves.
ctest --preset windows
