# Sourced (POSIX sh), after whole_program.sh, by the checks that run the whole program on a
# Wayland compositor inside their own virtual X display (wayland_check.sh under weston,
# kwin_wayland_check.sh under KWin): starting the program there, and what they ask of it.

bars="python3 $(cd "$(dirname "$0")" && pwd)/title_bars.py"

# korvo_wayland_check TOOL...: what every Wayland check needs (its tools, TOOL... among them, and
# Qt's Wayland plugin), its own folder and its own virtual X display for the compositor.
korvo_wayland_check() {
    korvo_needs Xvfb xdotool import xdpyinfo python3 "$@"
    [ -f /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
        fail "Qt's Wayland plugin (qt6-wayland) is not installed"
    korvo_make_work
    korvo_display
}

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

# korvo_start_compositor NAME COMMAND...: a Wayland compositor of the check's own, COMMAND, its
# runtime and settings in the check's own folders (never the home folder's), serving the socket
# "korvo" there, its output in $work/NAME.log; waited for up to ten seconds, and ended with the
# check (a check with more to end calls korvo_end_compositor from its own korvo_more_cleanup).
compositor_pid=
korvo_end_compositor() {
    [ -n "$compositor_pid" ] && kill "$compositor_pid" 2>/dev/null
}
korvo_more_cleanup() {
    korvo_end_compositor
}
korvo_start_compositor() {
    name=$1
    shift
    export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
    mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
    "$@" >"$work/$name.log" 2>&1 &
    compositor_pid=$!
    tries=0
    until [ -S "$XDG_RUNTIME_DIR/korvo" ]; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || fail "$name did not start: $(cat "$work/$name.log")"
        sleep 0.1
    done
    export WAYLAND_DISPLAY=korvo
}

# korvo_own_bar_is_a_title_bar: the program's own bar of the main window, $main, as a title bar.
# A box acts only where it was pressed and let go: close pressed and let go over the title, then
# over minimise, leaves the window neither closed nor minimised. Dragging the title by (+80, +50)
# moves the window by that; $main and $main_y then say where it went.
korvo_own_bar_is_a_title_bar() {
    set -- $main
    slide "$(box_at "$main" 0)" "$(($1 + $3 / 3)) $(($2 + $4 / 2))"
    running "close pressed and let go over the title"
    [ "$(bar)" = "$main" ] || fail "the window went after close was let go over the title"
    slide "$(box_at "$main" 0)" "$(box_at "$main" 1)"
    running "close pressed and let go over minimise"
    # Off the lit box again, where a compositor that draws the pointer itself leaves it.
    xdotool mousemove $(($1 + $3 / 3)) $(($2 + $4 / 2))
    [ "$(bar)" = "$main" ] || fail "the window went after close was let go over minimise"
    slide "$(($1 + $3 / 3)) $(($2 + $4 / 2))" "$(($1 + $3 / 3 + 80)) $(($2 + $4 / 2 + 50))"
    moved=$(bar)
    [ "$moved" = "$(($1 + 80)) $(($2 + 50)) $3 $4" ] ||
        fail "the title dragged by (+80, +50) from $main: $moved"
    main=$moved
    main_y=${main#* }
    main_y=${main_y%% *}
}

# korvo_minimised_then_closed MINIMISE CLOSE FIND...: the main window's box MINIMISE pressed (with
# the check's own `press`): the window goes (title_bars.py's FIND... finds no bar) and the program
# runs on. A compositor without a task bar brings nothing back, so the program is started again
# (the check's own `open_window` finds $main) and its box CLOSE ends it, with code 0 and no Wayland
# protocol error on the way.
korvo_minimised_then_closed() {
    minimise=$1 close=$2
    shift 2
    press "$main" "$minimise"
    running "minimise"
    [ -z "$($bars "$@")" ] || fail "the window did not minimise"
    kill "$program_pid"
    { wait "$program_pid"; } 2>/dev/null
    korvo_start_program "$program"
    open_window
    press "$main" "$close"
    korvo_await_end "the close box"
    grep -q "Protocol error" "$work/program.log" && fail "$(cat "$work/program.log")"
}

# korvo_open_about HEIGHT: About opened from the keyboard, after a click on the main window's blank
# left edge, below its captions, gives $main the focus (the keys reach the compositor through its
# X window, and go where its focus is); its own bar, of HEIGHT, has close alone. Sets $about.
korvo_open_about() {
    set -- $main "$1"
    xdotool mousemove $(($1 + 3)) $(($2 + $4 + 40)) click 1
    sleep 0.5
    keys Tab Tab Tab Tab Tab Tab Tab space
    about=$(bar "$main_y" "$5")
    [ -n "$about" ] || fail "About did not open"
    [ "$($bars boxes $about)" = "close" ] || fail "About's boxes: $($bars boxes $about)"
}
