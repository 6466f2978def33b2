#!/usr/bin/env bash
# Faults only the Unix side under Wine can cause, each set up for real: a file-size limit (with
# the limit's signal as it comes, and ignored), the save killed (SIGKILL, by a preloaded library)
# at its write, at its flush and, in Wine's server, at its rename, the working folder removed under a running program, a read-only file, a folder the save may not write into,
# a full disk, a disk mounted read-only, a folder too long for Wine to open (it starts the program
# in its Windows folder), no command.bat, settings.xml as a symbolic link, and as one into the
# Windows folder. A failed save must
# name the file and the reason, keep the old file byte for byte with its mode, leave no temporary
# file and not start the script; after a killed save the next one must leave no temporary file. A
# case that cannot set up its fault fails.
# Usage: save_faults.sh save_probe.exe saver.exe fixtures-folder kill_in_save.so
#        (in test-windows.sh's Wine)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/traced_server.sh"
probe=$1
saver=$2
fixtures=$3
kill_in_save=$4
. "$(dirname "${BASH_SOURCE[0]}")/wine_cases.sh"
korvo_wine_ready

name="korvo-faults-$$"
root="$WINEPREFIX/drive_c/$name"
old="$root.old"
trap 'undo_faults; chmod -R u+w "$root" 2>/dev/null; rm -rf "$root" "$old" "$root.in" "$root.out"' EXIT
printf '<the player\x27s own settings>\r\n' >"$old"

# The faults that outlive a case: an immutable folder, a file system mounted on the folder.
undo_faults() {
    [ -d "${work:-}" ] || return 0
    chattr -i "$work" 2>/dev/null
    mountpoint -q "$work" && umount "$work"
}

# A fresh player's folder with the old file and a command.bat that leaves a mark when run.
fresh() {
    case=$1
    undo_faults
    rm -rf "$root"
    work="$root/Мои игры (x86) & co"
    shown="C:\\$name\\Мои игры (x86) & co\\settings.xml"
    mkdir -p "$work" || fail "cannot make $work"
    cp "$old" "$work/settings.xml"
    printf '@echo off\r\necho ran> started.txt\r\n' >"$work/command.bat"
}

listing() { (cd "$1" && ls -A | sort | tr '\n' ' '); }

# Runs a command in the folder; sets rc and err.
run() {
    err=$( (cd "$work" && "$@") 2>&1 >/dev/null)
    rc=$?
}

# What every failed save owes the player, given what the folder looked like before.
expect_refused() {
    local mode_before=$1 listing_before=$2
    [ "$rc" -eq 1 ] || fail "exit code $rc, not 1: $err"
    grep -qF "Не удалось сохранить файл \"$shown\": " <<<"$err" || fail "message: $err"
    grep -qE 'settings\.xml": [^ ]' <<<"$err" || fail "no reason: $err"
    cmp -s "$work/settings.xml" "$old" || fail "the old file changed"
    [ "$(stat -c %a "$work/settings.xml")" = "$mode_before" ] || fail "the mode changed"
    [ "$(listing "$work")" = "$listing_before" ] || fail "left behind: $(listing "$work")"
}

# After a save that was ended inside its write: the next save succeeds, writes the untouched
# window's bytes and removes the temporary file the ended one left, leaving settings.xml alone.
next_save_clears_it() {
    rm "$work/command.bat"
    # Output to a file: Wine's services, when this save starts them, keep a pipe open.
    (cd "$work" && timeout 60 wine "$probe") >"$root.out" 2>&1
    rc=$?
    [ "$rc" -eq 0 ] || fail "the next save failed: $(cat "$root.out")"
    cmp -s "$work/settings.xml" "$fixtures/untouched.xml" || fail "the next save's bytes"
    [ "$(listing "$work")" = "settings.xml " ] || fail "left behind: $(listing "$work")"
}

# The limit's signal, as a player's shell would leave it, ends the program inside WriteFile: no
# Windows program can catch it, so there is no message. The old file must survive all the same,
# and the next save clears the temporary file the ended one left.
fresh FileSizeLimitSignal
before=$(listing "$work")
run sh -c 'ulimit -f 1; exec wine "$0"' "$probe"
echo "$case: exit $rc"
if [ "$rc" -eq 1 ]; then
    expect_refused 644 "$before"
else
    [ "$rc" -eq $((128 + 25)) ] || fail "exit code $rc, neither 1 nor the limit's signal: $err"
    cmp -s "$work/settings.xml" "$old" || fail "the old file changed"
    ls "$work"/settings.xml.*.tmp >/dev/null 2>&1 || fail "no cut-off temporary file to clear"
    next_save_clears_it
fi

# A save killed where no program can react, as by a crash or a power cut: the old file stays
# whole, the killed save's temporary file is left, and the next save removes it. Wine writes and
# flushes in the program's own process, and its server does the rename.
killed_save() { # size of the one temporary file the killed save must have left
    local left=("$work"/settings.xml.*.tmp)
    cmp -s "$work/settings.xml" "$old" || fail "the old file changed"
    [ "$(stat -c %a "$work/settings.xml")" = 644 ] || fail "the mode changed"
    [ ${#left[@]} -eq 1 ] && [ -f "${left[0]}" ] || fail "not killed inside the save (exit $rc: $err): $(listing "$work")"
    [ "$(stat -c %s "${left[0]}" 2>/dev/null)" = "$1" ] || fail "killed at the wrong point: $(ls -l "$work")"
    [ ! -e "$work/started.txt" ] || fail "the script was started"
    next_save_clears_it
    echo "$case: killed, left $(basename "${left[0]}") ($1 bytes); next save: exit $rc, left $(listing "$work")"
}
size=$(stat -c %s "$fixtures/untouched.xml")

fresh KilledAtTheWrite
run timeout 60 env LD_PRELOAD="$kill_in_save" KORVO_KILL_AT=write wine "$probe"
killed_save 0

fresh KilledAtTheFlush
run timeout 60 env LD_PRELOAD="$kill_in_save" KORVO_KILL_AT=flush wine "$probe"
killed_save "$size"

# The server dies with the save's rename; the program, left without it, ends too. A new server
# gives process ids out again from the start: the killed save and the next one are each the first
# program of their server, so they get the same id, as a save after a reboot may. Wine's services
# outlive their server, and are ended by their process ids.
end_orphans() {
    local proc
    for proc in /proc/[0-9]*; do
        case "$(readlink "$proc/exe" 2>/dev/null)" in */wine64 | */wine64-preloader) ;; *) continue ;; esac
        tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            kill -9 "${proc#/proc/}" 2>/dev/null
    done
}
fresh ServerKilledAtTheRename
wineserver -k
wineserver -w
LD_PRELOAD="$kill_in_save" KORVO_KILL_AT=rename wineserver -f -p >/dev/null 2>&1 &
server=$!
disown "$server" # its end by SIGKILL is the point, not news for the log
wait_for_server "$server" || fail "the server did not start"
(cd "$work" && timeout 60 wine "$probe") >"$root.out" 2>&1
rc=$?
err=$(cat "$root.out")
end_orphans
wineserver -p 2>/dev/null
killed_save "$size"
wine cmd /c exit >/dev/null 2>&1

# With the signal ignored the write comes back short, and the save is refused like any other.
fresh FileSizeLimitIgnored
before=$(listing "$work")
run sh -c 'trap "" XFSZ; ulimit -f 1; exec wine "$0"' "$probe"
expect_refused 644 "$before"
echo "$case: $err"

# The failures a player can mend himself, each told apart in the words of its row in the README's
# "When saving fails": the case, then the whole reason (the program's own Russian words for the
# system's error, then its words for the case). The file held open by another program is in save_test.cpp.
made_read_only() { chmod 444 "$work/settings.xml"; }
# Even root may not make a file in an immutable folder, which Wine reports as access denied.
made_folder_not_writable() { chattr +i "$work" || fail "cannot mark the folder immutable"; }
# A small file system of the case's own on the folder, filled up before the save.
made_disk_full() {
    mount -t tmpfs -o size=8k,mode=0755 korvo-test "$work" || fail "cannot mount on the folder"
    cp "$old" "$work/settings.xml"
    printf '@echo off\r\necho ran> started.txt\r\n' >"$work/command.bat"
    yes >"$work/filler" 2>/dev/null
}
# A disk mounted read-only (a stick's write-protect switch, a Windows disk mounted so), which Wine
# reports as no more than a denied access.
made_read_only_volume() {
    mount -t tmpfs -o size=64k,mode=0755 korvo-test "$work" || fail "cannot mount on the folder"
    cp "$old" "$work/settings.xml"
    printf '@echo off\r\necho ran> started.txt\r\n' >"$work/command.bat"
    mount -o remount,ro "$work" || fail "cannot make the mount read-only"
}
for row in \
    "ReadOnly|made_read_only|Отказано в доступе: файл только для чтения" \
    "FolderNotWritable|made_folder_not_writable|Отказано в доступе: нет права на запись в папку" \
    "DiskFull|made_disk_full|На устройстве не осталось свободного места: диск заполнен" \
    "ReadOnlyVolume|made_read_only_volume|Файловая система доступна только для чтения"; do
    IFS='|' read -r fault make reason <<<"$row"
    fresh "$fault"
    "$make"
    mode=$(stat -c %a "$work/settings.xml")
    before=$(listing "$work")
    run wine "$probe"
    expect_refused "$mode" "$before"
    grep -qxF "Не удалось сохранить файл \"$shown\": $reason." <<<"${err//$'\r'/}" ||
        fail "not the reason «$reason.»: $err"
    echo "$case: $err"
done
undo_faults

# Windows keeps a program's working folder from being removed (Wine too, for Windows programs);
# a Unix file manager can. The program is already running in it when it goes.
fresh FolderRemovedWhileRunning
rm -f "$WINEPREFIX/drive_c/windows/settings.xml"
mkfifo "$root.in" || fail "no fifo"
(cd "$work" && exec wine "$saver" wait <"$root.in" >"$root.out" 2>&1) &
saver_pid=$!
exec 3>"$root.in"
for _ in $(seq 600); do
    grep -q ready "$root.out" 2>/dev/null && break
    sleep 0.1
done
grep -q ready "$root.out" || { fail "the saver did not start: $(cat "$root.out")"; exit 1; }
rm -rf "$work"
[ ! -e "$work" ] || fail "cannot remove the folder"
echo >&3
exec 3>&-
wait "$saver_pid"
rc=$?
err=$(cat "$root.out")
[ "$rc" -eq 1 ] || fail "exit code $rc, not 1: $err"
grep -qF "Не удалось сохранить файл \"$shown\": " <<<"$err" || fail "message: $err"
grep -qE 'settings\.xml": [^ ]' <<<"$err" || fail "no reason: $err"
[ ! -e "$work" ] || fail "the folder came back"
[ ! -e "$WINEPREFIX/drive_c/windows/settings.xml" ] || fail "saved into the Windows folder"
echo "$case: $err"

# A save refused for the Windows folder, the file shown as $1, for the reason $2: the message, and
# the folder's own settings.xml and listing as they were before.
expect_windows_folder_refused() {
    [ "$rc" -eq 1 ] || fail "exit code $rc, not 1: $err"
    grep -qxF "Не удалось сохранить файл \"$1\": $2" <<<"${err//$'\r'/}" ||
        fail "not the message: $err"
    [ "$(printf 'not the player\x27s\r\n')" = "$(cat "$windows/settings.xml")" ] ||
        fail "the Windows folder's settings.xml changed"
    [ "$(listing "$windows")" = "$windows_before" ] || fail "written into the Windows folder"
}

# Wine starts a program in its Windows folder when it cannot open the folder it was started from:
# here one whose Windows path is 259 characters long, one more than Wine opens. The save is
# refused there, naming the folder and why; nothing is written into the Windows folder, and an old
# settings.xml there keeps its bytes.
fresh WineCouldNotOpenTheFolder
windows="$WINEPREFIX/drive_c/windows"
printf 'not the player\x27s\r\n' >"$windows/settings.xml"
windows_before=$(listing "$windows")
long=$work
long_windows="C:\\$name\\Мои игры (x86) & co"
while [ "$(printf %s "$long_windows" | LC_ALL=C.UTF-8 wc -m)" -lt 259 ]; do
    letters=$((259 - $(printf %s "$long_windows" | LC_ALL=C.UTF-8 wc -m) - 1))
    [ "$letters" -gt 100 ] && letters=100
    part=$(printf "%${letters}s" | sed 's/ /я/g')
    long="$long/$part"
    long_windows="$long_windows\\$part"
done
mkdir -p "$long" || fail "cannot make the long folder"
err=$( (cd "$long" && wine "$probe") 2>&1 >/dev/null)
rc=$?
expect_windows_folder_refused 'C:\windows\settings.xml' "это папка Windows \"C:\windows\", а в неё программа не сохраняет. Программу запустили в этой папке, или Wine не смог открыть папку, из которой её запустили (например, путь к той папке слишком длинный). Запустите программу из своей папки с путём покороче."
[ -z "$(ls -A "$long")" ] || fail "written into the long folder: $(listing "$long")"
rm -f "$windows/settings.xml"
echo "$case: $(grep -F settings.xml <<<"$err")"

fresh MissingCommandBat
rm "$work/command.bat"
run wine "$probe"
[ "$rc" -eq 0 ] || fail "exit code $rc: $err"
cmp -s "$work/settings.xml" "$fixtures/untouched.xml" || fail "the saved bytes"
[ "$(listing "$work")" = "settings.xml " ] || fail "left behind: $(listing "$work")"
echo "$case: exit $rc"

# A settings.xml that is a link to the player's real file (in the game's folder, say) stays a link,
# as on Linux: the file it leads to is replaced, in its own folder, and keeps its mode. Wine shows
# a Unix link to a Windows program as the file it leads to; the save finds where that is.
fresh SymbolicLink
mkdir -p "$root/elsewhere"
mv "$work/settings.xml" "$root/elsewhere/settings.xml"
chmod 770 "$root/elsewhere/settings.xml"
ln -s ../elsewhere/settings.xml "$work/settings.xml"
rm "$work/command.bat"
run wine "$probe"
[ "$rc" -eq 0 ] || fail "exit code $rc: $err"
[ "$(readlink "$work/settings.xml")" = ../elsewhere/settings.xml ] || fail "no longer the link"
cmp -s "$root/elsewhere/settings.xml" "$fixtures/untouched.xml" || fail "the linked file's bytes"
[ "$(stat -c %a "$root/elsewhere/settings.xml")" = 770 ] || fail "the linked file's mode"
[ "$(listing "$work")" = "settings.xml " ] || fail "left behind: $(listing "$work")"
[ "$(listing "$root/elsewhere")" = "settings.xml " ] || fail "left beside the linked file"
echo "$case: exit $rc"

# A settings.xml that is a link into the Windows folder is refused as that folder is: nothing is
# written there, its settings.xml keeps its bytes, and the link stays.
fresh LinkIntoTheWindowsFolder
windows="$WINEPREFIX/drive_c/windows"
printf 'not the player\x27s\r\n' >"$windows/settings.xml"
windows_before=$(listing "$windows")
rm "$work/settings.xml" "$work/command.bat"
ln -s "$windows/settings.xml" "$work/settings.xml"
run wine "$probe"
expect_windows_folder_refused "$shown" "это ссылка на файл в папке Windows \"C:\windows\", а туда программа не сохраняет. Удалите ссылку, и программа сохранит настройки в своей папке."
[ "$(readlink "$work/settings.xml")" = "$windows/settings.xml" ] || fail "no longer the link"
[ "$(listing "$work")" = "settings.xml " ] || fail "left behind: $(listing "$work")"
rm -f "$windows/settings.xml"
echo "$case: $err"

[ "$failures" -eq 0 ] && echo "save faults under Wine: OK"
exit $((failures > 0))
