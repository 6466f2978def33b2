#!/bin/sh
# The whole program as a player runs it: started with arguments it ignores, on an X server of its
# own, closed with the title bar's close message. It must end with code 0 and write nothing.
# usage: program_check.sh PROGRAM CLOSE_WINDOW
set -u
program=$1
close_window=$2

. "$(dirname "$0")/whole_program.sh"

korvo_needs Xvfb xdotool
korvo_make_work
korvo_display

mkdir "$work/cwd"
cd "$work/cwd" || fail "no working directory"
"$program" some args --help -x >"$work/program.log" 2>&1 &
program_pid=$!

window=$(xdotool search --sync --onlyvisible --pid "$program_pid" --name '^korvo_settings$' | head -n 1)
[ -n "$window" ] || fail "the window did not open"
"$close_window" "$window" || fail "could not send the close message"

wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit code $status; output: $(cat "$work/program.log")"
[ -z "$(ls -A "$work/cwd")" ] || fail "closing left files: $(ls -A "$work/cwd")"
echo "opened, closed, exit code 0, nothing written"
