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

korvo_wayland_check mutter dbus-daemon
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

set -- $main
korvo_open_about "$4"
import -window root "${KORVO_SHOTS:-$work}/mutter_wayland_about.png"
press "$about" 0
running "About's close box"
[ -z "$($bars find "$main_y" "$4")" ] || fail "About did not close"

# Without GNOME's shell nothing brings a minimised window back.
korvo_minimised_then_closed 1 0 find
echo "mutter: the program's own bars, main window minimise close, About close; slid off, dragged, every box pressed"
