#!/bin/sh
# ./run as a newcomer uses it: started by its full path from a game's folder elsewhere, whose name
# holds a blank and a Cyrillic letter. It builds in the checkout (here a no-op: the build folder
# is the tests' own, already built) and opens the program in the caller's folder, so Save writes
# settings.xml there, starts command.bat from there, and leaves nothing in the checkout.
# usage: run_check.sh RUN BUILD_FOLDER CLOSE_WINDOW FIXTURES
set -u
run=$1
build=$2
close_window=$3
fixtures=$4
checkout=$(cd "$(dirname "$run")" && pwd)

. "$(dirname "$0")/whole_program.sh"

# The command as the README's "Build from source" gives it, started by its path from elsewhere.
readme_run=$(sh "$checkout/tests/docs/readme_commands.sh" "$checkout/README.md" | grep -x '\./run') ||
    fail "the README gives no ./run to try"
run=$checkout/${readme_run#./}

korvo_needs Xvfb xdotool
korvo_make_work
korvo_display

folder="$work/Мои игры"
mkdir "$folder" "$work/bin" || fail "cannot prepare $folder"
printf '@echo off\r\n' >"$folder/command.bat"
# A stand-in for Wine, first on PATH, notes the folder each start of command.bat runs in.
printf '#!/bin/sh\nprintf "%%s\\n" "$PWD" >>"%s/wine.log"\n' "$work" >"$work/bin/wine"
chmod 755 "$work/bin/wine"
touch "$work/before"

cd "$folder" || fail "no working directory $folder"
PATH="$work/bin:$PATH" KORVO_BUILD=$build "$run" >"$work/run.log" 2>&1 &
program_pid=$!

# run execs the program, which keeps its pid.
tries=0
window=
while [ -z "$window" ]; do
    kill -0 "$program_pid" 2>/dev/null || fail "run ended without a window: $(cat "$work/run.log")"
    [ "$tries" -ge 600 ] && fail "no window within 60 s: $(cat "$work/run.log")"
    tries=$((tries + 1))
    sleep 0.1
    window=$(xdotool search --onlyvisible --pid "$program_pid" --name '^korvo_settings$' 2>/dev/null |
        head -n 1)
done
# The focus starts in the water selector; Save is four Tabs on.
xdotool windowfocus --sync "$window" key --delay 50 Tab Tab Tab Tab space ||
    fail "could not press Save"

# Save writes settings.xml and then starts command.bat, wherever the program runs.
in_checkout() {
    find "$checkout" -maxdepth 1 -name settings.xml -newer "$work/before" | grep -q .
}
tries=0
while [ ! -s "$work/wine.log" ] && ! in_checkout; do
    [ "$tries" -ge 300 ] && fail "nothing saved within 30 s: $(cat "$work/run.log")"
    tries=$((tries + 1))
    sleep 0.1
done
! in_checkout || fail "Save wrote settings.xml into the checkout $checkout"
cmp -s "$folder/settings.xml" "$fixtures/untouched.xml" ||
    fail "no saved settings.xml in $folder: $(ls -A "$folder")"
[ "$(cat "$work/wine.log")" = "$folder" ] ||
    fail "command.bat started in '$(cat "$work/wine.log")', not in '$folder'"

"$close_window" "$window" || fail "could not send the close message"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit code $status; output: $(cat "$work/run.log")"
echo "run from $folder saved there and nothing in $checkout"
