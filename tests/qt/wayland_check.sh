#!/bin/sh
# The whole program on Wayland, under Debian's weston (on its X11 backend, inside a virtual X
# display of the check's own, so that xdotool's input reaches it), with Qt's Wayland plugin: each
# title bar shows the boxes its window has (the main window minimise and close, the dialogs close
# alone), every box is pressed once, and after each press the program still runs and its window
# still answers. The bar behaves as a desktop's: a box acts only where it was pressed and let go,
# dragging the title moves the window, the bar of a window without the focus looks inactive,
# Alt+F4 closes a window and Alt+Space opens its window menu. Save, About, the error dialog and the
# notice about command.bat run there too.
# usage: wayland_check.sh PROGRAM
set -u
program=$(realpath "$1")
. "$(dirname "$0")/whole_program.sh"
. "$(dirname "$0")/wayland_program.sh"

korvo_wayland_check weston
korvo_start_compositor weston weston --backend=x11-backend.so --socket=korvo --width=1000 \
    --height=700 --idle-time=0
# weston's X11 backend moves its pointer by the X pointer's moves from where it last saw it enter
# its window. A pointer that was over the window before weston watched for it never entered, and
# every click would land a move's distance off. Outside weston's window first (the display is
# wider and taller), so the first move in enters.
xdotool mousemove 1020 760
# weston places a window below its panel only once the panel is there: a window mapped before it
# (a busy machine starts weston's shell late) may lie with its title bar under the panel.
[ -n "$(korvo_await $bars weston_panel)" ] || fail "weston's panel did not show: $(cat "$work/weston.log")"

# A bar as "x y width height", waited for; SKIP_Y leaves out a bar whose top is on that row, and
# HEIGHT, where given, is the bar's height (the main window's: every bar has the same).
bar() {
    xdotool mousemove 995 695 # weston draws the pointer into what the screenshot shows
    korvo_await $bars find "${1:--1}" ${2:-}
}

mkdir "$work/cwd"
cd "$work/cwd" || fail "no working directory"
korvo_start_program "$program"

main=$(bar)
[ -n "$main" ] ||
    fail "the window did not open on Wayland: $(cat "$work/program.log") weston: $(tail -n 20 "$work/weston.log")"
[ "$($bars boxes $main)" = "minimise close" ] || fail "main window's boxes: $($bars boxes $main)"
main_y=${main#* }
main_y=${main_y%% *}
height=${main##* }
korvo_own_bar_is_a_title_bar
# A double-click on the title leaves the fixed window as it was.
set -- $main
xdotool mousemove $(($1 + $3 / 3)) $(($2 + $4 / 2)) click --repeat 2 --delay 100 1
sleep 1
[ "$(bar)" = "$main" ] || fail "a double-click on the title changed the window: $(bar)"

korvo_open_about "$height"
# The main window's bar looks inactive while About has the focus, as a desktop's bars do: its
# icon is greyed, and in colour again once About has gone.
xdotool mousemove 995 695
[ "$($bars tint $main)" -eq 0 ] || fail "the main window's bar looks active behind About"
press "$about" 0
running "About's close box"
[ -z "$($bars find "$main_y" "$height")" ] || fail "About did not close"
xdotool mousemove 995 695
[ "$($bars tint $main)" -gt 0 ] || fail "the main window's bar looks inactive after About closed"
# Alt+F4 closes a window as on a desktop: About again, which has the focus back on its button.
keys space
[ -n "$(bar "$main_y" "$height")" ] || fail "About did not open again"
keys alt+F4
running "Alt+F4 in About"
[ -z "$($bars find "$main_y" "$height")" ] || fail "Alt+F4 did not close About"
# Alt+Space opens the window menu, whose one item in About, «Закрыть», closes it.
keys space
[ -n "$(bar "$main_y" "$height")" ] || fail "About did not open a third time"
keys alt+space Return
running "About's window menu"
[ -z "$($bars find "$main_y" "$height")" ] || fail "the window menu did not close About"

# Save where settings.xml is a folder: the error dialog, closed by its close box, continues.
mkdir settings.xml
keys shift+Tab shift+Tab shift+Tab space
error=$(bar "$main_y" "$height")
[ -n "$error" ] || fail "the error dialog did not open"
[ "$($bars boxes $error)" = "close" ] || fail "the error dialog's boxes: $($bars boxes $error)"
press "$error" 0
running "the error dialog's close box"
[ -z "$($bars find "$main_y" "$height")" ] || fail "the error dialog did not close"

# Save again: the file is written and, command.bat missing, the notice says so; its close box.
rmdir settings.xml
keys space
[ -f settings.xml ] || fail "Save wrote no settings.xml after the error dialog"
notice=$(bar "$main_y" "$height")
[ -n "$notice" ] || fail "the notice about command.bat did not open"
[ "$($bars boxes $notice)" = "close" ] || fail "the notice's boxes: $($bars boxes $notice)"
press "$notice" 0
running "the notice's close box"

# Minimise: the window goes, and weston's window switcher (Super+Tab) brings it back, still
# answering: Space presses Save, which has the focus, and the notice opens again.
press "$main" 1
running "minimise"
[ -z "$($bars find)" ] || fail "the window did not minimise"
xdotool keydown super key Tab keyup super
main=$(bar)
[ -n "$main" ] || fail "the minimised window did not come back"
main_y=${main#* }
main_y=${main_y%% *}
rm settings.xml
keys space
[ -f settings.xml ] || fail "Save wrote nothing after the window came back"
[ -n "$(bar "$main_y" "$height")" ] || fail "the notice did not open after the window came back"
keys Escape
running "the notice's Escape"

# The main window's close box ends the program, with code 0.
press "$main" 0
korvo_await_end "the close box"
grep -q "Protocol error" "$work/program.log" && fail "$(cat "$work/program.log")"
echo "title bars: main window minimise close; About, error dialog, notice close; every box pressed"
