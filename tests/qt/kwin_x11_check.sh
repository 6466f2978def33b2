#!/bin/sh
# The whole program under KDE Plasma's window manager on X11, KWin (Debian's kwin-x11), on an X
# server of its own. The fixed window offers no maximise and no resize (KWin's allowed actions,
# EWMH's _NET_WM_ALLOWED_ACTIONS), and keeps its size on a double-click on its title, a drag of its
# corner and KWin's Meta + right-button resize drag (each of which resizes or maximises a window
# that may change its size); About and the notice after a save open on top of it with the focus.
# usage: kwin_x11_check.sh PROGRAM CLOSE_WINDOW
set -u
program=$1
close_window=$2

. "$(dirname "$0")/whole_program.sh"

korvo_needs Xvfb xdotool xprop kwin_x11
korvo_make_work
korvo_display
kwin_pid=
korvo_more_cleanup() {
    [ -n "$kwin_pid" ] && kill "$kwin_pid" 2>/dev/null
}
# KWin's settings and its runtime files in the check's own folders, not the home folder's.
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
kwin_x11 >"$work/kwin.log" 2>&1 &
kwin_pid=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    [ "$tries" -lt 300 ] || fail "KWin did not start: $(cat "$work/kwin.log")"
    sleep 0.1
done

# A window of the program by its title, waited for.
await_window() {
    tries=0
    found=
    while [ -z "$found" ]; do
        [ "$tries" -ge 300 ] && fail "no window '$1': $(cat "$work/program.log")"
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        tries=$((tries + 1))
        [ -n "$found" ] || sleep 0.1
    done
    echo "$found"
}
geometry() {
    xdotool getwindowgeometry "$window" | tail -n 1
}
# Drags from "x y" by (+100, +80) in steps, holding BUTTON and, where given, the key MODIFIER.
drag() {
    xdotool mousemove $1 ${3:+keydown $3} mousedown "$2"
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove_relative 10 8
        sleep 0.05
    done
    xdotool mouseup "$2" ${3:+keyup $3}
    sleep 1
}
# The dialog TITLE is the active window and the top of KWin's stacking order.
on_top_with_focus() {
    dialog=$(await_window "$1")
    sleep 0.5
    [ "$(xdotool getactivewindow)" = "$dialog" ] || fail "$1 opened without the focus"
    top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //')
    [ "$((top))" = "$dialog" ] || fail "$1 opened below another window"
}

mkdir "$work/cwd"
cd "$work/cwd" || fail "no working directory"
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
window=$(await_window korvo_settings)
sleep 1
actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
for action in _NET_WM_ACTION_MOVE _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_CLOSE; do
    echo "$actions" | grep -q "$action" || fail "KWin does not offer $action: $actions"
done
for action in _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_RESIZE; do
    echo "$actions" | grep -q "$action" && fail "KWin offers $action: $actions"
done

size=$(geometry)
eval "$(xdotool getwindowgeometry --shell "$window")"
top=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //' | cut -d, -f3)
xdotool mousemove $((X + WIDTH / 2)) $((Y - top / 2)) click --repeat 2 --delay 100 1
sleep 1
[ "$(geometry)" = "$size" ] || fail "a double-click on the title made the window $(geometry)"
xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED && fail "a double-click maximised the window"
eval "$(xdotool getwindowgeometry --shell "$window")"
drag "$((X + WIDTH)) $((Y + HEIGHT))" 1
[ "$(geometry)" = "$size" ] || fail "a drag of the corner made the window $(geometry)"
drag "$((X + WIDTH - 5)) $((Y + HEIGHT - 5))" 3 super
[ "$(geometry)" = "$size" ] || fail "KWin's resize drag made the window $(geometry)"

# About from the keyboard (the focus starts in the water list; About is seven Tabs on), closed
# by Enter; then Save, and the notice that command.bat is missing, closed the same way.
xdotool windowfocus --sync "$window" key --delay 100 Tab Tab Tab Tab Tab Tab Tab space
on_top_with_focus "О программе"
xdotool key Return
sleep 1
xdotool windowfocus --sync "$window" key --delay 100 shift+Tab shift+Tab shift+Tab space
on_top_with_focus command.bat
xdotool key Return
sleep 1
[ -f settings.xml ] || fail "Save wrote no settings.xml"

"$close_window" "$window" || fail "could not send the close message"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit code $status: $(cat "$work/program.log")"
echo "KWin on X11: no maximise or resize; size kept on a double-click and two drags; About and the notice on top with the focus"
