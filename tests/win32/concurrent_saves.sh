#!/usr/bin/env bash
# Two copies of the Windows program saving different choices in a loop under Wine while a reader
# on the Unix side reads the file again and again: every copy must be one complete file of
# one of the two, never a mix and never a short one, and no temporary file may be left.
# Usage: concurrent_saves.sh saver.exe fixtures-folder saves-each
# (the file starts as the untouched window's, which a read before the first save sees)   (in test-windows.sh's Wine)
set -u
saver=$1
fixtures=$2
saves=$3
. "$(dirname "${BASH_SOURCE[0]}")/wine_cases.sh"
korvo_wine_ready

root="$WINEPREFIX/drive_c/korvo-load-$$"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/work" "$root/a" "$root/b" || exit 1

# Each copy's file, made once by the program alone; an unaccepted text in the second makes it
# shorter as well as different. ASCII texts: argv arrives in the ANSI code page.
choices_a=(... ... ... ... 50% 10.1)
choices_b=(... nope ... ... 50% 11)
(cd "$root/a" && wine "$saver" loop 1 "${choices_a[@]}") || { echo "FAIL: save A alone"; exit 1; }
(cd "$root/b" && wine "$saver" loop 1 "${choices_b[@]}") || { echo "FAIL: save B alone"; exit 1; }
a="$root/a/settings.xml"
b="$root/b/settings.xml"
[ "$(stat -c %s "$a")" != "$(stat -c %s "$b")" ] || { echo "FAIL: the two files are alike"; exit 1; }
cp "$fixtures/untouched.xml" "$root/work/settings.xml"

cd "$root/work" || exit 1
wine "$saver" loop "$saves" "${choices_a[@]}" >"$root/a.log" 2>&1 &
pid_a=$!
wine "$saver" loop "$saves" "${choices_b[@]}" >"$root/b.log" 2>&1 &
pid_b=$!

# The reader is bash itself, without a process per read: one open of the file, read to its end.
slurp() { IFS= read -r -d '' "$1" <"$2"; }
slurp text_u "$fixtures/untouched.xml"
slurp text_a "$a"
slurp text_b "$b"
reads=0
bad=0
while kill -0 "$pid_a" 2>/dev/null || kill -0 "$pid_b" 2>/dev/null; do
    slurp seen settings.xml
    reads=$((reads + 1))
    if [[ "$seen" != "$text_a" && "$seen" != "$text_b" && "$seen" != "$text_u" ]]; then
        bad=$((bad + 1))
        [ "$bad" -le 3 ] && echo "FAIL: read $reads saw ${#seen} characters"
    fi
done
wait "$pid_a"
status_a=$?
wait "$pid_b"
status_b=$?

failures=$bad
[ "$status_a" -eq 0 ] || { echo "FAIL: copy A: $(cat "$root/a.log")"; failures=$((failures + 1)); }
[ "$status_b" -eq 0 ] || { echo "FAIL: copy B: $(cat "$root/b.log")"; failures=$((failures + 1)); }
left=$(ls -A | tr '\n' ' ')
[ "$left" = "settings.xml " ] || { echo "FAIL: left behind: $left"; failures=$((failures + 1)); }
# A reader that hardly ran proves nothing.
[ "$reads" -ge 100 ] || { echo "FAIL: only $reads reads"; failures=$((failures + 1)); }
echo "$((2 * saves)) saves, $reads reads checked, $bad bad"
exit $((failures > 0))
