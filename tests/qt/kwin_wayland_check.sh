#!/bin/sh
# The whole program on Wayland under KDE Plasma's compositor, KWin (Debian's kwin-wayland, on its
# X11 backend inside a virtual X display of the check's own, so that xdotool's input reaches it),
# with Qt's Wayland plugin. KWin draws the title bars there, as for every Qt program, and the
# program draws none: each window is given KWin's decoration (xdg-decoration's server-side mode,
# read off the program's own Wayland log), no bar of the program's own is on the screen, the fixed
# main window and the dialogs have no maximise box, and every box is pressed once with the
# program still running after each.
# usage: kwin_wayland_check.sh PROGRAM
set -u
program=$(realpath "$1")

. "$(dirname "$0")/whole_program.sh"
. "$(dirname "$0")/wayland_program.sh"

korvo_wayland_check kwin_wayland
# Debian gives kwin_wayland a file capability (cap_sys_resource); a container whose bounding set
# lacks it refuses to start such a file at all ("Operation not permitted"). A copy has none and
# runs the same, with the limits it was given.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland" || fail "kwin_wayland could not be copied"
korvo_start_compositor kwin "$work/kwin_wayland" --x11-display "$DISPLAY" --socket korvo \
    --width 1000 --height 700 --no-lockscreen --no-global-shortcuts
export WAYLAND_DEBUG=client

# KWin's bar of a window as "x y width height", waited for; SKIP_Y leaves out a bar whose top is
# on that row.
bar() {
    xdotool mousemove 995 695
    korvo_await $bars kwin "${1:--1}"
}
# The names of the boxes of the bar "x y w h", from the left.
names() {
    $bars kwin_boxes "$@" | sed 's/:[0-9]*:[0-9]*//g'
}
# Presses the box NAME of the bar "x y w h".
press() {
    at=$($bars kwin_boxes $1 | tr ' ' '\n' | grep "^$2:") || fail "no $2 box on $1"
    at=${at#*:}
    xdotool mousemove "${at%:*}" "${at#*:}" click 1
    sleep 1
}
# How often KWin has told the program to leave a window's bar to it (mode 2, server_side).
decorated() {
    grep -c 'zxdg_toplevel_decoration_v1@[0-9]*\.configure(2)' "$work/program.log"
}
# Fails where the program drew a bar of its own in the window under KWin's bar "x y w h": the
# first bar of the program's look from the top would be at the top of the window's contents.
no_own_bar() {
    set -- $1 "$2"
    own=$($bars find)
    own_y=${own#* }
    own_y=${own_y%% *}
    [ -z "$own" ] || [ "$own_y" -gt $(($2 + $4 + 1)) ] ||
        fail "the program drew a title bar of its own in $5: $own"
}
# The window's bar and its boxes, with no bar of the program's own in it.
open_window() {
    main=$(bar)
    [ -n "$main" ] ||
        fail "the window did not open under KWin: $(tail -n 20 "$work/program.log") KWin: $(tail -n 20 "$work/kwin.log")"
    [ "$(names $main)" = "minimise close" ] || fail "the main window's boxes: $(names $main)"
    no_own_bar "$main" "the main window"
    [ "$(decorated)" -ge 1 ] || fail "KWin did not decorate the main window"
    main_y=${main#* }
    main_y=${main_y%% *}
    # The keyboard goes where KWin's focus is: a click on the window's blank left edge.
    set -- $main
    xdotool mousemove $(($1 + 3)) $(($2 + $4 + 40)) click 1
    sleep 0.5
}
# A dialog's bar: KWin's, the program's own none, no maximise box; its close box closes it.
close_dialog() {
    dialog=$(bar "$main_y")
    [ -n "$dialog" ] || fail "$1 did not open"
    [ "$(names $dialog)" = "minimise close" ] || fail "$1's boxes: $(names $dialog)"
    no_own_bar "$dialog" "$1"
    [ "$(decorated)" -ge "$2" ] || fail "KWin did not decorate $1"
    press "$dialog" close
    running "$1's close box"
    [ -z "$($bars kwin "$main_y")" ] || fail "$1 did not close: $($bars kwin "$main_y")"
}

mkdir "$work/cwd"
cd "$work/cwd" || fail "no working directory"
korvo_start_program "$program"
open_window
import -window root "${KORVO_SHOTS:-$work}/kwin_wayland_main.png"
keys Tab Tab Tab Tab Tab Tab Tab space
import -window root "${KORVO_SHOTS:-$work}/kwin_wayland_about.png"
close_dialog About 2
# Save where settings.xml is a folder: the error dialog; then the notice about command.bat.
mkdir settings.xml
keys shift+Tab shift+Tab shift+Tab space
close_dialog "the error dialog" 3
rmdir settings.xml
keys space
[ -f settings.xml ] || fail "Save wrote no settings.xml after the error dialog"
close_dialog "the notice" 4

# Without a task bar nothing brings a minimised window back.
korvo_minimised_then_closed minimise close kwin
echo "KWin's title bars: main window minimise close; About, error dialog, notice minimise close, each decorated by KWin; every box pressed"
