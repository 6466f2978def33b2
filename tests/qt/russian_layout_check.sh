#!/bin/sh
# A player with a Russian keyboard layout types an option's name into a list: the letters reach
# it as Cyrillic and the text counts as that option. The whole program (the Linux build, or the
# Windows exe under Wine) on an X server of its own whose layout is Russian alone (setxkbmap ru),
# «Низкие» typed into the shadows list by xdotool as a keyboard types it, and Save pressed: the
# file has shadows at 1, as the option «Низкие» gives them, and every other line untouched.
# usage: russian_layout_check.sh FIXTURES PROGRAM... (for the exe: wine PATH.exe)
set -u
fixtures=$1
shift

. "$(dirname "$0")/whole_program.sh"

korvo_needs Xvfb xdotool setxkbmap
# The exe's Wine goes with the check.
runner=$1
korvo_more_cleanup() {
    [ "$runner" = wine ] && wineserver -k 2>/dev/null
}
korvo_make_work
korvo_display
setxkbmap -layout ru || fail "no Russian layout"

mkdir "$work/cwd"
cd "$work/cwd" || fail "no working directory"
"$@" >"$work/program.log" 2>&1 &
program_pid=$!
window=
tries=0
while [ -z "$window" ]; do
    [ "$tries" -ge 600 ] && fail "the window did not open: $(cat "$work/program.log")"
    window=$(xdotool search --onlyvisible --name '^korvo_settings$' 2>/dev/null | head -n 1)
    tries=$((tries + 1))
    [ -n "$window" ] || sleep 0.1
done
# The focus starts in the water list, its text selected; the shadows list is three Tabs on, and
# Save one more.
xdotool windowfocus --sync "$window" key --delay 100 Tab Tab Tab ||
    fail "could not reach the shadows list"
xdotool type --delay 100 "Низкие" || fail "could not type"
xdotool key --delay 100 Tab space || fail "could not press Save"
tries=0
while [ ! -s settings.xml ]; do
    [ "$tries" -ge 300 ] && fail "nothing saved within 30 s: $(cat "$work/program.log")"
    tries=$((tries + 1))
    sleep 0.1
done
sleep 0.5
sed 's|<ShadowQuality value="0" />|<ShadowQuality value="1" />|' "$fixtures/untouched.xml" \
    >"$work/expected.xml"
cmp -s settings.xml "$work/expected.xml" ||
    fail "settings.xml is not the file of shadows «Низкие»: $(grep -a ShadowQuality settings.xml)"
kill "$program_pid"
{ wait "$program_pid"; } 2>/dev/null
program_pid=
echo "«Низкие» typed on a Russian layout: shadows at 1"
