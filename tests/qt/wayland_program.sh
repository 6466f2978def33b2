# Sourced (POSIX sh), after whole_program.sh, by the checks that run the whole program on a
# Wayland compositor inside their own virtual X display (wayland_check.sh under weston,
# kwin_wayland_check.sh under KWin): starting the program there, and what they ask of it.

bars="python3 $(cd "$(dirname "$0")" && pwd)/title_bars.py"

# korvo_start_program PROGRAM: the program, in the current folder, on $WAYLAND_DISPLAY, its output
# in $work/program.log and its pid in program_pid. Sanitized, with ASan's runtime first
# (tests/support/keep_libraries_loaded.cpp says why); from the check's own folder, as the loader
# splits the list at blanks.
korvo_start_program() {
    preload=
    if [ -n "${KORVO_KEEP_LIBRARIES_LOADED:-}" ]; then
        cp "$KORVO_KEEP_LIBRARIES_LOADED" "$work/keep_libraries_loaded.so" ||
            fail "no $KORVO_KEEP_LIBRARIES_LOADED"
        preload="$(ldd "$1" | awk '/libasan/ { print $3 }') $work/keep_libraries_loaded.so"
    fi
    QT_QPA_PLATFORM=wayland LD_PRELOAD=$preload "$1" >"$work/program.log" 2>&1 &
    program_pid=$!
}

# korvo_await COMMAND...: its output once it has one, asked again for up to half a minute, as long
# as busy processors may need to show a window; nothing when it never has.
korvo_await() {
    began=$(date +%s)
    while [ $(($(date +%s) - began)) -lt 30 ]; do
        found=$("$@")
        [ -n "$found" ] && { echo "$found"; return; }
        sleep 0.5
    done
}

running() {
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended after $1: $(cat "$work/program.log")"
}

keys() {
    xdotool key --delay 100 "$@"
    sleep 1
}

# korvo_await_end: the program's exit, which must be code 0 within five seconds.
korvo_await_end() {
    tries=0
    while kill -0 "$program_pid" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || fail "$1 did not end the program"
        sleep 0.1
    done
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" -eq 0 ] || fail "exit code $status after $1: $(cat "$work/program.log")"
}

# The middle of box N of the program's own bar "x y w h" (as title_bars.py finds it), counted from
# the right (0 is close), as "x y".
box_at() {
    set -- $1 "$2"
    margin=$(($4 / 5))
    side=$(($4 - 2 * margin))
    echo $(($1 + $3 - margin - $5 * (side + margin) - side / 2)) $(($2 + margin + side / 2))
}
# Presses box N of the bar "x y w h".
press() {
    xdotool mousemove $(box_at "$1" "$2") click 1
    sleep 1
}
# Presses the left button at "x y", slides to "x y" and lets go there.
slide() {
    xdotool mousemove $1 mousedown 1
    sleep 0.3
    set -- $1 $2
    steps=10
    for step in $(seq 1 $steps); do
        xdotool mousemove $(($1 + ($3 - $1) * step / steps)) $(($2 + ($4 - $2) * step / steps))
        sleep 0.05
    done
    sleep 0.3
    xdotool mouseup 1
    sleep 1
}
