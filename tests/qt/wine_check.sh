#!/bin/sh
# Save in the Linux window runs command.bat under the real Wine, as a player with Wine installed
# gets it: the whole program on an X server of its own (Wine draws the script's console there),
# a Wine prefix of the test's own, Save pressed from the keyboard. The command.bat writes the
# folder it runs in to a marker file beside it; that must appear (within a bound: a cold Wine
# takes seconds) and name the working folder, for a plain folder and for one named
# «Мои игры (x86) & co», and once more in a Cyrillic folder with the program in the C locale
# (LANG and LC_ALL unset), where a Wine started in the C locale raises «Invalid name.» boxes and
# never runs the script. No box of Wine's may stay open. settings.xml is the untouched window's
# file.
# usage: wine_check.sh PROGRAM CLOSE_WINDOW FIXTURES PREFIX
# KORVO_WINE_PREFIX, where set (./test sets it), is the prefix in place of PREFIX.
set -u
program=$1
close_window=$2
fixtures=$3
prefix=${KORVO_WINE_PREFIX:-$4}

. "$(dirname "$0")/whole_program.sh"

# The script's Wine goes with the check.
korvo_more_cleanup() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
}

korvo_needs Xvfb xdotool wine wineserver
korvo_make_work
korvo_make_wine_prefix "$prefix" || fail "no Wine prefix in $prefix"
korvo_use_wine_prefix "$prefix"
korvo_display

# cmd wants CR LF; chcp 65001 makes it write the folder's name in UTF-8. The rename makes the
# marker appear whole; exit closes the console, as start leaves it open on Windows.
write_script() {
    printf '@echo off\r\nchcp 65001 >nul\r\ncd> "%%~dp0ran.part"\r\n%s\r\nexit\r\n' \
        'move /y "%~dp0ran.part" "%~dp0ran.txt" >nul' >"$1/command.bat"
}

# save_in FOLDER [COMMAND...]: the program runs in FOLDER, started through COMMAND (env ...).
save_in() {
    folder=$1
    shift
    mkdir -p "$folder" && write_script "$folder" || fail "cannot prepare $folder"
    cd "$folder" || fail "no working directory $folder"
    "$@" "$program" >"$work/program.log" 2>&1 &
    program_pid=$!
    # Asked again until it comes: a search stops at the first window that goes away while it
    # looks (the last run's Wine console closing), and then finds nothing.
    window=
    tries=0
    while [ -z "$window" ]; do
        [ "$tries" -ge 300 ] && fail "the window did not open"
        window=$(xdotool search --onlyvisible --pid "$program_pid" --name '^korvo_settings$' \
            2>/dev/null | head -n 1)
        tries=$((tries + 1))
        [ -n "$window" ] || sleep 0.1
    done
    # The focus starts in the water selector; Save is four Tabs on.
    xdotool windowfocus --sync "$window" key --delay 50 Tab Tab Tab Tab space ||
        fail "could not press Save"

    tries=0
    while [ ! -f "$folder/ran.txt" ]; do
        [ "$tries" -ge 600 ] && fail "command.bat did not run in $folder within 60 s;" \
            "program: $(cat "$work/program.log")"
        tries=$((tries + 1))
        sleep 0.1
    done
    expected="Z:$(printf '%s' "$folder" | tr / '\\')"
    [ "$(tr -d '\r' <"$folder/ran.txt")" = "$expected" ] ||
        fail "command.bat ran in '$(cat "$folder/ran.txt")', not in '$expected'"
    cmp -s "$folder/settings.xml" "$fixtures/untouched.xml" || fail "settings.xml is not the saved file"
    # In the suite's prefix Wine titles its error boxes «Error».
    [ -z "$(xdotool search --name '^Error$' 2>/dev/null)" ] || fail "Wine showed an error box"

    "$close_window" "$window" || fail "could not send the close message"
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" -eq 0 ] || fail "exit code $status; output: $(cat "$work/program.log")"
    echo "Save ran command.bat under Wine in $folder"
}

save_in "$work/plain"
save_in "$work/Мои игры (x86) & co"
save_in "$work/Игры без локали" env -u LANG -u LC_ALL -u LC_CTYPE -u LC_MESSAGES
