# Sourced (POSIX sh with local, which dash and bash have) by everything that runs the program on a
# virtual X display or under Wine: ./test, scripts/test-windows.sh, scripts/screenshots.sh,
# scripts/mutation-run.sh, bench/run.sh and the whole-program checks.

# korvo_start_xvfb PID_VARIABLE [WxHxD]: starts Xvfb on a display number Xvfb picks itself (so
# several runs never collide), exports DISPLAY and sets the caller's PID_VARIABLE to the server's
# pid. Returns non-zero with a message when no display comes up.
# -noreset: an X server resets when its last client leaves and refuses a client that connects
# meanwhile, so a program that connected just as a check's xdotool left would end at once.
korvo_start_xvfb() {
    local korvo_xvfb_folder korvo_xvfb_pid korvo_xvfb_tries=0
    korvo_xvfb_folder=$(mktemp -d) || return 1
    Xvfb -displayfd 3 -screen 0 "${2:-1280x1024x24}" -nolisten tcp -noreset \
        3>"$korvo_xvfb_folder/display" 2>"$korvo_xvfb_folder/log" &
    korvo_xvfb_pid=$!
    while [ ! -s "$korvo_xvfb_folder/display" ]; do
        if ! kill -0 "$korvo_xvfb_pid" 2>/dev/null || [ "$korvo_xvfb_tries" -ge 300 ]; then
            echo "Xvfb did not start: $(cat "$korvo_xvfb_folder/log")" >&2
            kill "$korvo_xvfb_pid" 2>/dev/null
            rm -rf "$korvo_xvfb_folder"
            return 1
        fi
        korvo_xvfb_tries=$((korvo_xvfb_tries + 1))
        sleep 0.1
    done
    DISPLAY=":$(cat "$korvo_xvfb_folder/display")"
    export DISPLAY
    rm -rf "$korvo_xvfb_folder"
    eval "$1=\$korvo_xvfb_pid"
}

# korvo_use_wine_prefix DIR: exports the environment of our own 64-bit Wine prefix in DIR: quiet,
# and no offers to download Mono or Gecko, which the program needs neither of.
korvo_use_wine_prefix() {
    WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
}

# korvo_make_wine_prefix DIR [without-tahoma]: creates that prefix unless it is ready, in a
# subshell: the caller's environment stays as it was. It is ready only once every step has
# succeeded; a prefix that failed half-way is made again from the start by the next call.
# "without-tahoma" leaves the fonts as wineboot alone leaves them, as in a player's prefix: Debian's
# Wine does not look in fonts-wine's folder, so there is no Tahoma and Wine draws the default GUI
# font with whatever fontconfig offers.
# A prefix made by an older version of this function is made again: .korvo-ready holds the version
# (3: the first that checks each step).
korvo_wine_prefix_version=3
korvo_make_wine_prefix() (
    korvo_use_wine_prefix "$1"
    [ "$(cat "$WINEPREFIX/.korvo-ready" 2>/dev/null)" = "$korvo_wine_prefix_version" ] && exit 0
    echo "Creating the Wine prefix $WINEPREFIX"
    korvo_log=$(mktemp) || exit 1
    trap 'rm -f "$korvo_log"' EXIT
    korvo_failed() {
        echo "Could not create the Wine prefix $WINEPREFIX: $1 failed" >&2
        tail -n 20 "$korvo_log" >&2
        wineserver -k 2>/dev/null
        exit 1
    }
    rm -rf "$WINEPREFIX" || korvo_failed "removing the old one"
    # Wine makes the prefix's own folder but not the folders above it.
    mkdir -p "$(dirname "$WINEPREFIX")" || korvo_failed mkdir
    { wineboot -i && wineserver -w; } >"$korvo_log" 2>&1 || korvo_failed wineboot
    # Wine's own fonts: Tahoma stands in for the default GUI font ("MS Shell Dlg"); without it in
    # the prefix Wine picks whatever sans-serif fontconfig offers.
    if [ "${2:-}" != without-tahoma ]; then
        cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" >"$korvo_log" 2>&1 ||
            korvo_failed "copying Wine's fonts"
    fi
    # With no window manager on the virtual display, Wine draws the title bars itself, and places
    # and withdraws its windows itself: one left to a window manager that is not there waits for it
    # each time it is hidden (a closed message box, a closed form).
    for korvo_setting in Decorated Managed; do
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$korvo_setting" /t REG_SZ /d N /f \
            >"$korvo_log" 2>&1 || korvo_failed "setting $korvo_setting"
    done
    wineserver -w >"$korvo_log" 2>&1 || korvo_failed "wineserver -w"
    echo "$korvo_wine_prefix_version" >"$WINEPREFIX/.korvo-ready.part" &&
        mv "$WINEPREFIX/.korvo-ready.part" "$WINEPREFIX/.korvo-ready"
)

# korvo_copy_wine_prefix PREFIX COPY: makes COPY a copy of the ready PREFIX, unless it is one
# already (not older than PREFIX). The copy is made in a temporary folder beside it and renamed
# into place only when whole: a copy cut off half-way, which holds PREFIX's marker too, is never
# taken for one, and the next call removes what is left of it.
korvo_copy_wine_prefix() {
    local korvo_partial
    if [ -f "$2/.korvo-ready" ] && ! [ "$1/.korvo-ready" -nt "$2/.korvo-ready" ]; then
        return 0
    fi
    echo "Copying the Wine prefix to $2"
    rm -rf "$2" "$2".partial.* || return 1
    korvo_partial=$(mktemp -d "$2.partial.XXXXXX") || return 1
    if ! cp -a "$1/." "$korvo_partial" || ! touch "$korvo_partial/.korvo-ready" ||
        ! mv -T "$korvo_partial" "$2"; then
        rm -rf "$korvo_partial"
        return 1
    fi
}

# korvo_shared_wine_prefixes ROOT: exports the folders of the two prefixes that ./test's suites
# share, for the tests that run Wine: KORVO_WINE_PREFIX and KORVO_WINE_PREFIX_WITHOUT_TAHOMA as
# they are set, or else in ROOT/build.
korvo_shared_wine_prefixes() {
    KORVO_WINE_PREFIX=${KORVO_WINE_PREFIX:-$1/build/wineprefix}
    KORVO_WINE_PREFIX_WITHOUT_TAHOMA=${KORVO_WINE_PREFIX_WITHOUT_TAHOMA:-$1/build/wineprefix-without-tahoma}
    export KORVO_WINE_PREFIX KORVO_WINE_PREFIX_WITHOUT_TAHOMA
}

# korvo_make_shared_wine_prefixes: makes both of them, where korvo_shared_wine_prefixes put them.
korvo_make_shared_wine_prefixes() {
    korvo_make_wine_prefix "$KORVO_WINE_PREFIX" &&
        korvo_make_wine_prefix "$KORVO_WINE_PREFIX_WITHOUT_TAHOMA" without-tahoma
}
