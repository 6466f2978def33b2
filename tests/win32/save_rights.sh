#!/usr/bin/env bash
# Who may read settings.xml after a save, under Wine. Each old file is given its security
# descriptor through the system, as Explorer's Security tab would (rights.exe set), and Wine keeps
# it as the file's Unix mode bits. After a save the descriptor read back through the system
# (owner, group, access list) and the mode bits read from the Unix side must be the old file's,
# the bytes exactly the window's, and nothing may be left beside the file. Where the descriptor
# cannot be given (the server's chmod made to fail, by strace) the save narrows or is refused,
# never widens. A case that cannot set up its descriptor fails.
# Usage: save_rights.sh save_probe.exe rights.exe fixtures-folder   (in test-windows.sh's Wine)
set -u
. "$(dirname "${BASH_SOURCE[0]}")/traced_server.sh"
probe=$1
rights=$2
fixtures=$3
. "$(dirname "${BASH_SOURCE[0]}")/wine_cases.sh"
korvo_wine_ready

name="korvo-rights-$$"
root="$WINEPREFIX/drive_c/$name"
trap 'rm -rf "$root" "$root.out" "$root.err"' EXIT
work="$root/Мои игры (x86) & co"
file="C:\\$name\\Мои игры (x86) & co\\settings.xml"
old_bytes=$'<the player\x27s own settings>\r\n'
me=$(wine "$rights" user | tr -d '\r')
[ -n "$me" ] || { echo "FAIL: no user SID"; exit 1; }

listing() { (cd "$1" && ls -A | sort | tr '\n' ' '); }
# What rights.exe could not read comes out empty and fails the comparison; why goes to the log.
descriptor() {
    wine "$rights" get "$file" 2>"$root.err" | tr -d '\r'
    [ "${PIPESTATUS[0]}" -eq 0 ] || echo "rights.exe get $file failed: $(cat "$root.err")" >&2
}

# A fresh folder with the old file, given the descriptor `sddl` ("" leaves it what the folder
# gives); its mode must then be `mode`, what Wine keeps that descriptor as.
old_file() {
    case=$1
    rm -rf "$root"
    mkdir -p "$work" || fail "cannot make $work"
    printf '%s' "$old_bytes" >"$work/settings.xml"
    if [ -n "$2" ]; then
        wine "$rights" set "$file" "${2//me/$me}" || fail "cannot set ${2//me/$me}"
    fi
    [ "$(stat -c %a "$work/settings.xml")" = "$3" ] ||
        fail "set up as $(stat -c %a "$work/settings.xml"), not $3"
    before=$(descriptor)
}

save() {
    (cd "$work" && timeout 60 wine "$probe") >"$root.out" 2>&1
    rc=$?
    err=$(tr -d '\r' <"$root.out")
}

# name | the old file's descriptor ("me": the saver's own SID) | the mode Wine keeps it as | the
# mode after a save. Wine keeps no more than mode bits: an entry for the saver sets the owner's
# and the group's bits alike, one for Everyone the others' bits; entries for other groups and the
# list's protection are not kept, and reading grants running. The group's bits are not part of
# the descriptor Wine shows, so where the old file's descriptor is the one a new file gets anyway
# the new file keeps what it was made with: narrower, never wider.
rights_cases=(
    "OwnerOnly|D:P(A;;FA;;;me)|770|770"
    "OwnerAndSystem|D:P(A;;FA;;;SY)(A;;FA;;;me)|770|770"
    "OwnerAndOneGroup|D:(A;;FA;;;me)(A;;FR;;;S-1-5-32-547)|770|770"
    "ReadOnlyForEveryoneElse|D:(A;;FA;;;SY)(A;;FA;;;me)(A;;0x1200a9;;;WD)|775|644"
    "ProtectedList|D:PAI(A;;FA;;;SY)(A;;0x1301bf;;;me)|770|770"
    "InheritedFromTheFolder||644|644"
)
for row in "${rights_cases[@]}"; do
    IFS='|' read -r label sddl mode kept <<<"$row"
    old_file "$label" "$sddl" "$mode"
    save
    [ "$rc" -eq 0 ] || fail "exit code $rc: $err"
    cmp -s "$work/settings.xml" "$fixtures/untouched.xml" || fail "the saved bytes"
    after=$(stat -c %a "$work/settings.xml")
    [ "$after" = "$kept" ] || fail "mode $after, not $kept (was $mode)"
    [ $((8#$after & ~8#$mode)) -eq 0 ] || fail "mode $after grants more than $mode"
    [ "$(descriptor)" = "$before" ] || fail "descriptor $(descriptor), was $before"
    [ "$(listing "$work")" = "settings.xml " ] || fail "left behind: $(listing "$work")"
    echo "$case: $mode -> $after, $before"
done

# Wine's server sets a descriptor by chmod; made to fail, the new file keeps the folder's rights
# (0644, which would let Everyone read): the save must be refused and leave the old file as it
# was. A new server is started under strace for this and the old server's ended first.
old_file RightsCannotBeGiven "D:P(A;;FA;;;SY)(A;;FA;;;me)" 770
wineserver -k
wineserver -w
(strace -f -qq -o /dev/null -e trace=fchmod,chmod,fchmodat -e inject=fchmod,chmod,fchmodat:error=EPERM \
    wineserver -f -p >/dev/null 2>&1 &)
wait_for_traced_server || fail "no server under strace"
save
[ "$rc" -eq 1 ] || fail "exit code $rc, not 1: $err"
grep -qF "Не удалось сохранить файл \"$file\": новому файлу не удалось дать права доступа старого (" \
    <<<"$err" || fail "message: $err"
cmp -s "$work/settings.xml" <(printf '%s' "$old_bytes") || fail "the old file changed"
[ "$(stat -c %a "$work/settings.xml")" = 770 ] || fail "the mode changed"
[ "$(listing "$work")" = "settings.xml " ] || fail "left behind: $(listing "$work")"
echo "$case: $err"
wineserver -k
wineserver -w
wineserver -p 2>/dev/null
wine cmd /c exit >/dev/null 2>&1

[ "$failures" -eq 0 ] && echo "rights through a save under Wine: OK"
exit $((failures > 0))
