#!/bin/sh
# Text copied from a list is still on the clipboard after the program has ended, as on a desktop
# with a clipboard manager. The toolkit hands the clipboard to the manager (the owner of the
# CLIPBOARD_MANAGER selection) only while it shuts down, so this holds only when the program's
# end runs the toolkit's shutdown. The manager is clipboard_manager.py, the protocol and no more.
# usage: clipboard_check.sh PROGRAM CLOSE_WINDOW
set -u
program=$1
close_window=$2
manager=$(dirname "$0")/clipboard_manager.py

. "$(dirname "$0")/whole_program.sh"

manager_pid=
korvo_more_cleanup() {
    [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
}

korvo_needs Xvfb xdotool xclip /usr/bin/python3
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is not installed"
korvo_make_work
korvo_display

/usr/bin/python3 "$manager" "$work/manager.ready" 2>"$work/manager.log" &
manager_pid=$!
tries=0
until [ -f "$work/manager.ready" ]; do
    kill -0 "$manager_pid" 2>/dev/null || fail "the clipboard manager did not start: $(cat "$work/manager.log")"
    [ "$tries" -ge 100 ] && fail "the clipboard manager was not ready within 10 s"
    tries=$((tries + 1))
    sleep 0.1
done

mkdir "$work/cwd"
cd "$work/cwd" || fail "no working directory"
"$program" >"$work/program.log" 2>&1 &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$program_pid" --name '^korvo_settings$' | head -n 1)
[ -n "$window" ] || fail "the window did not open"

# The focus starts in the water selector: a text of the player's own, all of it copied.
copied="copied from a list 42"
xdotool windowfocus --sync "$window" key --delay 50 ctrl+a type --delay 20 "$copied" ||
    fail "could not type into the list"
xdotool key --delay 50 ctrl+a ctrl+c || fail "could not copy"
[ "$(timeout 5 xclip -o -selection clipboard)" = "$copied" ] ||
    fail "the copy did not reach the clipboard while the program ran"

"$close_window" "$window" || fail "could not send the close message"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit code $status; output: $(cat "$work/program.log")"

kept=$(timeout 5 xclip -o -selection clipboard 2>&1)
[ "$kept" = "$copied" ] ||
    fail "after the program ended the clipboard holds '$kept', not '$copied'; manager: $(cat "$work/manager.log")"
echo "the clipboard manager kept '$copied' after the program ended"
