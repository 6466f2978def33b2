#!/bin/sh
# The whole program on Wayland under GNOME's compositor, mutter (Debian's mutter, nested in a
# virtual X display of the check's own, so that xdotool's input reaches it), with Qt's Wayland
# plugin. Mutter leaves the title bars to the programs, so the program draws its own there: the
# main window's has minimise and close, About's close alone; a press slid off close does nothing;
# dragging the title moves the window by as much; every box is pressed once, with the program
# still running after each.
# usage: mutter_wayland_check.sh PROGRAM
set -u
program=$(realpath "$1")

. "$(dirname "$0")/whole_program.sh"
. "$(dirname "$0")/wayland_program.sh"

korvo_needs Xvfb xdotool mutter dbus-daemon import xdpyinfo python3
[ -f /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
    fail "Qt's Wayland plugin (qt6-wayland) is not installed"
korvo_make_work
korvo_display
bus_pid=
korvo_more_cleanup() {
    korvo_end_compositor
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
}
# The session bus mutter wants, one of the check's own, ended with it.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid" ||
    fail "no session bus"
bus_pid=$(cat "$work/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
korvo_start_compositor mutter mutter --nested --wayland --no-x11 --wayland-display=korvo

bar() {
    xdotool mousemove 1020 760
    korvo_await $bars find "${1:--1}" ${2:-}
}
open_window() {
    main=$(bar)
    [ -n "$main" ] ||
        fail "the window did not open under mutter: $(tail -n 20 "$work/program.log") mutter: $(tail -n 20 "$work/mutter.log")"
    [ "$($bars boxes $main)" = "minimise close" ] || fail "main window's boxes: $($bars boxes $main)"
}

mkdir "$work/cwd"
cd "$work/cwd" || fail "no working directory"
korvo_start_program "$program"
open_window
korvo_own_bar_is_a_title_bar

# About from the keyboard, after a click on the window's blank left edge gives it the focus.
set -- $main
xdotool mousemove $(($1 + 3)) $(($2 + $4 + 40)) click 1
sleep 0.5
keys Tab Tab Tab Tab Tab Tab Tab space
about=$(bar "$main_y" "$4")
[ -n "$about" ] || fail "About did not open"
[ "$($bars boxes $about)" = "close" ] || fail "About's boxes: $($bars boxes $about)"
import -window root "${KORVO_SHOTS:-$work}/mutter_wayland_about.png"
press "$about" 0
running "About's close box"
[ -z "$($bars find "$main_y" "$4")" ] || fail "About did not close"

# Minimise: the window goes and the program runs on; without GNOME's shell nothing brings it
# back, so the close box is pressed on a second start.
press "$main" 1
running "minimise"
[ -z "$($bars find)" ] || fail "the window did not minimise"
kill "$program_pid"
{ wait "$program_pid"; } 2>/dev/null
korvo_start_program "$program"
open_window
press "$main" 0
korvo_await_end "the close box"
grep -q "Protocol error" "$work/program.log" && fail "$(cat "$work/program.log")"
echo "mutter: the program's own bars, main window minimise close, About close; slid off, dragged, every box pressed"
