#!/bin/sh
# Every caption readable under a desktop palette that Qt's platform themes bring, measured from
# the real window on an X server of its own: qt6ct with its "darker" scheme, or Qt's GTK theme
# with GTK's Adwaita:dark. The window tests' palette case runs there at the desktop's colours.
# usage: palette_check.sh qt6ct|gtk3 WINDOW_TESTS
set -u
theme=$1
window_tests=$2

. "$(dirname "$0")/whole_program.sh"

korvo_needs Xvfb
korvo_make_work
korvo_display
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME="$theme" XDG_CONFIG_HOME="$work/config"
case $theme in
qt6ct)
    scheme=/usr/share/qt6ct/colors/darker.conf
    [ -f "$scheme" ] || fail "qt6ct's darker scheme is not installed"
    mkdir -p "$work/config/qt6ct"
    printf '[Appearance]\ncustom_palette=true\ncolor_scheme_path=%s\n' "$scheme" \
        >"$work/config/qt6ct/qt6ct.conf"
    ;;
gtk3) export GTK_THEME=Adwaita:dark ;;
*) fail "unknown theme $theme" ;;
esac
cd "$work" || fail "no working folder"
"$window_tests" --gtest_filter='Schemes/Palette.*/Desktop' >"$work/log" 2>&1
status=$?
grep '^label' "$work/log"
[ "$status" -eq 0 ] || fail "$(cat "$work/log")"
