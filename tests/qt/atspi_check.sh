#!/bin/sh
# The whole program as a screen reader meets it: a session bus of its own with the desktop's
# accessibility bus and registry on it (at-spi2-core), an X server of its own, the program started
# as a player starts it, and atspi_reader.py reading and driving it over the bus. The program is
# closed from the title bar afterwards and must end with code 0, its settings.xml untouched.
# usage: atspi_check.sh PROGRAM CLOSE_WINDOW
set -u
here=$(cd "$(dirname "$0")" && pwd)

. "$here/whole_program.sh"

korvo_needs dbus-run-session Xvfb xdotool /usr/bin/python3 /usr/libexec/at-spi-bus-launcher \
    /usr/libexec/at-spi2-registryd
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    fail "Python's AT-SPI bindings (python3-gi, gir1.2-atspi-2.0) are not installed"

# Everything below runs on a session bus of its own, gone with the test.
if [ -z "${KORVO_ATSPI_SESSION:-}" ]; then
    KORVO_ATSPI_SESSION=1 exec dbus-run-session -- sh "$0" "$@"
fi

korvo_make_work
program=$(realpath "$1") || fail "no program $1"
close_window=$(realpath "$2") || fail "no program $2"

korvo_display
# Qt must find accessibility switched on by the reader, not forced on from outside.
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON

# A settings.xml the player marked read-only: the reader's Save fails into the error dialog. The
# folder's name is 120 letters without a blank, which the dialog must show and read out whole.
cwd="$work/Сохранённые_настройки_Сохранённые_настройки_Сохранённые_настройки_Сохранённые_настройки_Сохранённые_настройки_Сохранённы"
mkdir "$cwd"
printf old >"$cwd/settings.xml"
chmod 444 "$cwd/settings.xml"
cd "$cwd" || fail "no working directory"
"$program" >"$work/program.log" 2>&1 &
program_pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$program_pid" --name '^korvo_settings$' | head -n 1)
[ -n "$window" ] || fail "the window did not open"

/usr/bin/python3 "$here/atspi_reader.py" "$program_pid" "$cwd" ||
    fail "the screen reader's view is wrong"

"$close_window" "$window" || fail "could not send the close message"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit code $status; output: $(cat "$work/program.log")"
[ "$(cat "$cwd/settings.xml")" = old ] || fail "settings.xml was changed"
[ -z "$(ls "$cwd" | grep -vx settings.xml)" ] || fail "left files: $(ls -A "$cwd")"
