#!/usr/bin/env bash
# A player's Downloads folder: korvo_settings.exe with an oleacc.dll beside it that is not the
# system's (it leaves a mark when loaded). The program opens; a screen reader in a process of its
# own then reads every list, and the edit field inside it, by its caption, and the focused window,
# the edit field of the first list in the tab order, by that list's caption; then it closes the
# window. Active Accessibility must be loaded only then, and from the system's folder: the planted
# DLL never. Closing still ends the program with code 0.
# Usage: planted_dll.sh korvo_settings.exe planted-oleacc.dll screen_reader.exe
#        (in test-windows.sh's Wine)
set -u
exe=$1
planted=$2
reader=$3
[ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/drive_c" ] || { echo "FAIL: no Wine prefix"; exit 1; }

folder="$WINEPREFIX/drive_c/korvo-planted-$$/Downloads"
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    rm -rf "$(dirname "$folder")"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

mkdir -p "$folder" || fail "cannot make $folder"
cp "$exe" "$folder/korvo_settings.exe" && cp "$planted" "$folder/oleacc.dll" ||
    fail "cannot lay out the Downloads folder"

cd "$folder" || fail "no folder $folder"
wine ./korvo_settings.exe >"$folder/../program.log" 2>&1 &
program_pid=$!

answer=$(wine "$reader" 2>&1)
status=$?
answer=$(tr -d '\r' <<<"$answer")
echo "$answer"
[ "$status" -eq 0 ] || fail "the screen reader's look at the program failed"
expected="Тени Трава Текстуры Вода Вер.синхр. DirectX версия"
for caption in Тени Трава Текстуры Вода Вер.синхр. "DirectX версия"; do
    grep -qx "list: $caption" <<<"$answer" || fail "no list is announced as '$caption' ($expected)"
    grep -qx "edit field: $caption" <<<"$answer" ||
        fail "no list's edit field is announced as '$caption' ($expected)"
done
# The focus is in the first list of the tab order, water, in its edit field.
grep -qx "focus: Вода (edit)" <<<"$answer" || fail "the focused window is not announced as 'Вода'"
[ -e "$folder/oleacc-was-loaded" ] && fail "the planted oleacc.dll beside the exe was loaded"

# The reader closed the window as its title bar's close box does.
wait "$program_pid"
code=$?
program_pid=
[ "$code" -eq 0 ] || fail "exit code $code; output: $(cat "$folder/../program.log")"
[ -e "$folder/oleacc-was-loaded" ] && fail "the planted oleacc.dll beside the exe was loaded at exit"
echo "a planted oleacc.dll was never loaded; the system's was, once a screen reader asked"
