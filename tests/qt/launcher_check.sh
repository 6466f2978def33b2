#!/bin/sh
# The menu entry's launcher as a player meets it, on an X server of its own. Started well, it runs
# the program in ~/korvo_settings, and the window's class is the one the menu entry names. Every
# folder it will not use it names with the reason, in Russian, on stderr and in a message box (a
# menu shows no terminal), then ends with code 1, the program not started and no folder made.
# usage: launcher_check.sh LAUNCHER CLOSE_WINDOW DESKTOP_ENTRY
set -u
launcher=$1
close_window=$2
entry=$3

here=$(cd "$(dirname "$0")" && pwd)

. "$here/whole_program.sh"

korvo_needs dbus-run-session Xvfb xdotool xprop setpriv /usr/bin/python3 \
    /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    fail "Python's AT-SPI bindings (python3-gi, gir1.2-atspi-2.0) are not installed"
# Everything below runs on a session bus of its own, gone with the test.
if [ -z "${KORVO_ATSPI_SESSION:-}" ]; then
    KORVO_ATSPI_SESSION=1 exec dbus-run-session -- sh "$0" "$@"
fi

launcher=$(realpath "$launcher") || fail "no launcher $launcher"
close_window=$(realpath "$close_window") || fail "no program $close_window"
entry=$(realpath "$entry") || fail "no menu entry $entry"
korvo_make_work
korvo_display
unset KORVO_SETTINGS_DIR QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
mkdir "$work/cwd"
cd "$work/cwd" || fail "no working directory"

# Started well: the window in ~/korvo_settings, made for it, and the window's class (instance and
# class alike) what the menu entry's StartupWMClass says, so a dock ties the two together.
mkdir "$work/home"
HOME=$work/home "$launcher" >"$work/started.log" 2>&1 &
program_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$program_pid" --name '^korvo_settings$' | head -n 1)
[ -n "$window" ] || fail "started: the window did not open"
[ "$(readlink "/proc/$program_pid/cwd")" = "$work/home/korvo_settings" ] ||
    fail "started: working in $(readlink "/proc/$program_pid/cwd"), not ~/korvo_settings"
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || fail "$entry names no StartupWMClass"
got=$(xprop -id "$window" WM_CLASS)
[ "$got" = "WM_CLASS(STRING) = \"$class\", \"$class\"" ] ||
    fail "started: $got, while the menu entry says StartupWMClass=$class"
"$close_window" "$window" || fail "could not send the close message"
wait "$program_pid"
program_pid=
echo "started: in ~/korvo_settings, window class $class as the menu entry says"

# Refusals. Each case: its name, the folder named, the reason, then how it is started.
rule=---------------------------
# The advice after the reason: a folder missing or no folder must exist; one the system refused
# may exist, and rights are wanted.
must_exist="Папку задаёт переменная KORVO_SETTINGS_DIR: она должна указывать на существующую папку. \
Без неё программа работает в папке korvo_settings в домашней папке."
may_enter="Папку задаёт переменная KORVO_SETTINGS_DIR: она должна указывать на папку, в которую вам \
можно входить и писать. Без неё программа работает в папке korvo_settings в домашней папке."
# refused NAME FOLDER REASON COMMAND...: the message box shows the whole message, read over the
# accessibility bus as a screen reader reads it, and OK closes it; stderr has the message on one
# line, its two paragraphs joined by a blank, and the launcher ends with code 1. The advice is
# $must_exist unless `advice` says otherwise.
refused() {
    name=$1 folder=$2 reason=$3
    shift 3
    head="Программа не запущена: папка \"$folder\" не годится для settings.xml: $reason."
    tail=${advice:-$must_exist}
    # A box can miss the accessibility bus, the sanitized build's most of all: then the case runs
    # once more, and fails if the box is not read the second time either.
    for attempt in 1 2; do
        "$@" >"$work/$name.log" 2>&1 &
        program_pid=$!
        [ -n "${seen_by:-}" ] && break
        /usr/bin/python3 "$here/atspi_dialog.py" "$program_pid" "Настройки Korvo" \
            >"$work/$name.shown" && break
        [ "$attempt" = 2 ] && fail "$name: the message box was not read and answered"
        echo "$name: the box was not seen on the accessibility bus; once more" >&2
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
    done
    if [ -n "${seen_by:-}" ]; then
        # A player other than the bus's owner: the box is there, and stderr says what it says.
        box=$(xdotool search --sync --onlyvisible --pid "$program_pid" --name '^Настройки Korvo$' |
            head -n 1)
        [ -n "$box" ] || fail "$name: no message box"
        xdotool windowfocus --sync "$box" key Return
    else
        printf '%s\n' "title: Настройки Korvo" "text: $head" "" "$tail" "buttons: OK" \
            >"$work/$name.want"
        diff -u "$work/$name.want" "$work/$name.shown" ||
            fail "$name: the message box shows otherwise"
    fi
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" -eq 1 ] || fail "$name: exit code $status, not 1"
    # Its own line comes first; Qt may add warnings of its own after it.
    [ "$(head -n 1 "$work/$name.log")" = "korvo_settings-launcher: $head $tail" ] ||
        { cat "$work/$name.log"; fail "$name: stderr says otherwise"; }
    [ -z "$(ls -A "$work/cwd")" ] || fail "$name: made $(ls -A "$work/cwd") in its working folder"
    echo "$name: refused, the box and stderr name $folder: $reason"
}

# The chosen folder is used as it is, never made: a missing one may be a disk not mounted.
: >"$work/a file"
KORVO_SETTINGS_DIR="$work/a file" refused chosen-is-a-file "$work/a file" "Это не папка" "$launcher"
[ -f "$work/a file" ] && [ ! -s "$work/a file" ] || fail "chosen-is-a-file: the file changed"
KORVO_SETTINGS_DIR="$work/not mounted/Korvo" refused chosen-missing "$work/not mounted/Korvo" \
    "Такой папки нет" "$launcher"
[ ! -e "$work/not mounted" ] || fail "chosen-missing: made the missing folder"

# ~/korvo_settings only under a home folder that exists, and never at the top of the file system.
# These two would make /korvo_settings if they went wrong: it must not appear.
[ -e /korvo_settings ] && at_root=yes || at_root=no
refused home-unset "~/korvo_settings" "Домашняя папка не задана (переменная HOME пуста)" \
    env -u HOME "$launcher"
HOME=/ refused home-is-root /korvo_settings "Домашняя папка — корень файловой системы \"/\"" \
    "$launcher"
if [ "$at_root" = no ] && [ -e /korvo_settings ]; then
    rmdir /korvo_settings
    fail "made /korvo_settings"
fi
# A folder name of 120 letters without a blank: the box shows it whole and reads it out whole.
long="$work/Сохранённые_настройки_Сохранённые_настройки_Сохранённые_настройки_Сохранённые_настройки_Сохранённые_настройки_Сохранённы"
KORVO_SETTINGS_DIR="$long" refused long-name "$long" "Такой папки нет" "$launcher"
HOME=$work/nowhere refused home-missing "$work/nowhere/korvo_settings" \
    "Домашняя папка \"$work/nowhere\": Такой папки нет" "$launcher"
[ ! -e "$work/nowhere" ] || fail "home-missing: made the home folder"
: >"$work/home file"
HOME="$work/home file" refused home-is-a-file "$work/home file/korvo_settings" \
    "Домашняя папка \"$work/home file\": Это не папка" "$launcher"
HOME=home refused home-relative home/korvo_settings \
    "Домашняя папка \"home\" задана не полным путём" "$launcher"
mkdir "$work/blocked" && : >"$work/blocked/korvo_settings"
HOME=$work/blocked refused default-is-a-file "$work/blocked/korvo_settings" "Это не папка" \
    "$launcher"
# A home folder the player may not write in (root may write anywhere, so as nobody).
mkdir -m 0755 "$work/locked"
chmod 0711 "$work" "$work/cwd"
chmod 0733 "$work/cwd"
HOME=$work/locked seen_by=nobody advice=$may_enter refused home-not-writable "$work/locked/korvo_settings" "Отказано в доступе" \
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$launcher"
[ ! -e "$work/locked/korvo_settings" ] || fail "home-not-writable: made the folder"
