# Sourced (POSIX sh) by everything that runs the program on a virtual X display or under Wine:
# scripts/test-windows.sh, scripts/screenshots.sh, bench/run.sh and the whole-program test.

# korvo_start_xvfb [WxHxD]: starts Xvfb on a display number Xvfb picks itself (so several runs
# never collide), exports DISPLAY and leaves the server's pid in korvo_xvfb_pid. Returns non-zero
# with a message when no display comes up.
# -noreset: an X server resets when its last client leaves, and refuses a client that connects
# meanwhile (7 of 400 connections beside a loop of xdotool): a check's program that connected just
# as the check's xdotool left ended at once.
korvo_start_xvfb() {
    korvo_xvfb_dir=$(mktemp -d) || return 1
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp -noreset \
        3>"$korvo_xvfb_dir/display" 2>"$korvo_xvfb_dir/log" &
    korvo_xvfb_pid=$!
    korvo_tries=0
    while [ ! -s "$korvo_xvfb_dir/display" ]; do
        if ! kill -0 "$korvo_xvfb_pid" 2>/dev/null || [ "$korvo_tries" -ge 300 ]; then
            echo "Xvfb did not start: $(cat "$korvo_xvfb_dir/log")" >&2
            kill "$korvo_xvfb_pid" 2>/dev/null
            rm -rf "$korvo_xvfb_dir"
            return 1
        fi
        korvo_tries=$((korvo_tries + 1))
        sleep 0.1
    done
    DISPLAY=":$(cat "$korvo_xvfb_dir/display")"
    export DISPLAY
    rm -rf "$korvo_xvfb_dir"
}

# korvo_wine_prefix DIR [without-tahoma]: exports the environment of our own 64-bit Wine prefix in
# DIR and creates it on first use. Quiet, and no offers to download Mono or Gecko: the program needs
# neither. "without-tahoma" leaves the fonts as wineboot alone leaves them, as in a player's prefix:
# Debian's Wine does not look in fonts-wine's folder, so there is no Tahoma and Wine draws the
# default GUI font with whatever fontconfig offers.
# A prefix made by an older version of this function is made again: .korvo-ready holds the version.
korvo_wine_prefix_version=2
korvo_wine_prefix() {
    WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
    [ "$(cat "$WINEPREFIX/.korvo-ready" 2>/dev/null)" = "$korvo_wine_prefix_version" ] && return 0
    echo "Creating the Wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    # Wine makes the prefix's own folder but not the folders above it.
    mkdir -p "$(dirname "$WINEPREFIX")" || return 1
    wineboot -i >/dev/null 2>&1
    wineserver -w
    # Wine's own fonts: Tahoma stands in for the default GUI font ("MS Shell Dlg"); without it in
    # the prefix Wine picks whatever sans-serif fontconfig offers.
    if [ "${2:-}" != without-tahoma ]; then
        cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" || return 1
    fi
    # With no window manager on the virtual display, Wine draws the title bars itself.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
    # And it places and withdraws them itself: a window left to a window manager that is not
    # there waits two seconds for it each time it is hidden (a closed message box, a closed form).
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
    echo "$korvo_wine_prefix_version" >"$WINEPREFIX/.korvo-ready"
}
