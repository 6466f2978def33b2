#!/bin/sh
# The whole program as a player runs it: started with arguments it ignores, on an X server of its
# own, closed with the title bar's close message. It must end with code 0 and write nothing.
# usage: program_check.sh PROGRAM CLOSE_WINDOW
set -u
program=$1
close_window=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d) || fail "no temporary directory"
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

command -v Xvfb >/dev/null || fail "Xvfb is not installed"
command -v xdotool >/dev/null || fail "xdotool is not installed"

. "$(dirname "$0")/../../scripts/virtual-display.sh"
korvo_start_xvfb 1024x768x24 || fail "no virtual display"
xvfb_pid=$korvo_xvfb_pid
unset QT_QPA_PLATFORM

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
