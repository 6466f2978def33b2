#!/usr/bin/env bash
# A command.bat the player may not read, under Wine run as an ordinary user (root reads a file
# whatever its mode): the save stands, and the notice names the script and says, in the program's
# own words, that it may not be read. Wine takes only a prefix its user owns, so the slot's prefix
# is lent to that user for the run and given back after it.
# Usage: unreadable_script.sh save_probe.exe fixtures-folder   (in test-windows.sh's Wine)
set -u
probe=$1
fixtures=$2
user=nobody
group=nogroup
[ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/drive_c" ] || { echo "FAIL: no Wine prefix"; exit 1; }
as_user() { setpriv --reuid="$user" --regid="$group" --clear-groups env HOME="$home" "$@"; }

home=$(mktemp -d)
name="korvo-unreadable-$$"
work="$WINEPREFIX/drive_c/$name"
owner=$(stat -c %u:%g "$WINEPREFIX")
# Debian's Wine names its server's private folder, under /tmp, in the prefix: the user's Wine makes
# its own, and the owner's comes back with the prefix.
server="$WINEPREFIX/wineserver"
server_folder=$(cat "$server" 2>/dev/null)
give_back() {
    as_user wineserver -k 2>/dev/null
    as_user wineserver -w 2>/dev/null
    chown -R "$owner" "$WINEPREFIX"
    if [ -n "$server_folder" ]; then
        printf %s "$server_folder" >"$server"
    else
        rm -f "$server"
    fi
    rm -rf "$work" "$home"
}
trap give_back EXIT
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
rm -f "$server"
chown -R "$user:$group" "$WINEPREFIX" "$home" || { echo "FAIL: cannot lend the prefix"; exit 1; }

mkdir "$work"
printf '@echo off\r\necho ran> started.txt\r\n' >"$work/command.bat"
chown -R "$user:$group" "$work"
chmod 000 "$work/command.bat"
err=$( (cd "$work" && as_user timeout 120 wine "$probe") 2>&1 >/dev/null)
rc=$?
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
[ "$rc" -eq 0 ] || fail "exit code $rc: $err"
cmp -s "$work/settings.xml" "$fixtures/untouched.xml" || fail "the saved bytes"
grep -qxF "Не удалось запустить \"C:\\$name\\command.bat\". Нет права читать этот файл." \
    <<<"${err//$'\r'/}" || fail "not the notice: $err"
[ ! -e "$work/started.txt" ] || fail "the script was started"
echo "unreadable command.bat: exit $rc: $err"
[ "$failures" -eq 0 ] && echo "unreadable command.bat under Wine as $user: OK"
exit $((failures > 0))
