#!/usr/bin/env bash
# The exe in a game folder on a share or a mount a player's Linux desktop makes, each set up for
# real: sshfs to a private sshd of the test's own on 127.0.0.1, an overlay (the old file in its
# lower layer, which stays as it was), a bind mount: the first save makes settings.xml, the second
# replaces it, both byte for byte, nothing left beside. And a settings.xml hard-linked (ln) to the
# game's file: the save reaches both names, which stay one file; a write cut off by a file-size
# limit leaves both names with the old bytes and nothing beside them, the bytes of a copy a killed
# save left when there is one of the saver's own. A case that cannot set up its mount fails.
# The share cut under the exe running in a folder on it (its server's connection killed, sshfs then
# gone and the share unmounted): the save is refused naming the whole folder, the file is as it was
# when the share comes back, and the same program then saves there.
# Usage: mounted_folders.sh save_probe.exe saver.exe fixtures-folder   (in test-windows.sh's Wine)
set -u
probe=$1
saver=$2
fixtures=$3
. "$(dirname "${BASH_SOURCE[0]}")/wine_cases.sh"
korvo_wine_ready

name="korvo-mounts-$$"
root="$WINEPREFIX/drive_c/$name"
sshd_pid=
undo() {
    local point
    for point in "$root/nas3" "$root/merged" "$root/bound"; do
        mountpoint -q "$point" 2>/dev/null && { fusermount -u -z "$point" 2>/dev/null || umount -l "$point"; }
    done
    if [ -n "$sshd_pid" ]; then
        pkill -KILL -P "$sshd_pid"
        kill -KILL "$sshd_pid" 2>/dev/null
        wait "$sshd_pid" 2>/dev/null
    fi
}
trap 'undo; rm -rf "$root"' EXIT
mkdir -p "$root"
printf '<the player\x27s own settings>\r\n' >"$root/old"

listing() { (cd "$1" && ls -A | sort | tr '\n' ' '); }

# Saves twice in `work`; `beneath` is where the saved file lies seen from outside the mount.
saves_twice() {
    local work=$1 beneath=$2 save
    for save in first second; do
        err=$( (cd "$work" && timeout 60 wine "$probe") 2>&1 >/dev/null)
        rc=$?
        [ "$rc" -eq 0 ] || fail "$save save: exit $rc: $err"
        cmp -s "$work/settings.xml" "$fixtures/untouched.xml" || fail "$save save: the bytes"
        cmp -s "$beneath/settings.xml" "$fixtures/untouched.xml" || fail "$save save: the bytes beneath"
        [ "$(listing "$work")" = "settings.xml " ] || fail "$save save: left behind: $(listing "$work")"
    done
    echo "$case: saved twice"
}

# An sshd of the test's own: its own host key and configuration, root let in by a key made here.
# sshd wants its empty folder /run/sshd, so it runs in a mount namespace of its own with a fresh
# /run that no one else sees.
case=Sshfs
keys="$root/ssh"
mkdir -p "$keys" "$root/server/nas3/Korvo" "$root/nas3"
ssh-keygen -q -t ed25519 -N '' -f "$keys/host_key" && ssh-keygen -q -t ed25519 -N '' -f "$keys/client_key" ||
    fail "no keys"
cp "$keys/client_key.pub" "$keys/authorized_keys"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$keys/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $keys/host_key
AuthorizedKeysFile $keys/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PidFile none
Subsystem sftp internal-sftp
EOF
unshare --mount sh -c 'mount -t tmpfs korvo-sshd /run && mkdir /run/sshd && exec /usr/sbin/sshd -D -e -f "$0"' \
    "$keys/sshd_config" 2>"$root/sshd.log" &
sshd_pid=$!
for _ in $(seq 200); do
    grep -q listening "$root/sshd.log" && break
    sleep 0.05
done
mount_share() {
    sshfs -o "IdentityFile=$keys/client_key,BatchMode=yes,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,port=$port" \
        "root@127.0.0.1:$root/server/nas3" "$root/nas3" || fail "cannot mount sshfs: $(cat "$root/sshd.log")"
}
mount_share
if mountpoint -q "$root/nas3"; then
    saves_twice "$root/nas3/Korvo" "$root/server/nas3/Korvo"
fi

case=ShareCutUnderTheRunningProgram
cp "$root/old" "$root/nas3/Korvo/settings.xml"
mkfifo "$root/saver.in" || fail "no fifo"
(cd "$root/nas3/Korvo" && exec wine "$saver" wait <"$root/saver.in" >"$root/saver.out" 2>&1) &
saver_pid=$!
exec 3>"$root/saver.in"
for _ in $(seq 600); do
    grep -q ready "$root/saver.out" 2>/dev/null && break
    sleep 0.1
done
grep -q ready "$root/saver.out" || fail "the saver did not start: $(cat "$root/saver.out")"
# The server's side of the connection ends; sshfs goes with it and unmounts the share.
pkill -KILL -P "$sshd_pid"
for _ in $(seq 200); do
    mountpoint -q "$root/nas3" || break
    sleep 0.05
done
mountpoint -q "$root/nas3" && fail "the share is still mounted"
echo >&3
for _ in $(seq 600); do
    grep -q settings.xml "$root/saver.out" && break
    sleep 0.1
done
err=$(tr -d '\r' <"$root/saver.out")
grep -qF "Не удалось сохранить файл \"C:\\$name\\nas3\\Korvo\\settings.xml\": " <<<"$err" ||
    fail "message: $err"
grep -qE 'settings\.xml": [^ ]' <<<"$err" || fail "no reason: $err"
# The share back, as the player connects it again: the old file is there, and the same program
# saves there when told to again. sshfs stays running: it must not hold the saver's input open.
mount_share 3>&-
cmp -s "$root/nas3/Korvo/settings.xml" "$root/old" || fail "the file changed"
[ "$(listing "$root/nas3/Korvo")" = "settings.xml " ] || fail "left behind: $(listing "$root/nas3/Korvo")"
echo >&3
exec 3>&-
wait "$saver_pid"
rc=$?
[ "$rc" -eq 0 ] || fail "the save once the share was back: exit $rc: $(cat "$root/saver.out")"
cmp -s "$root/nas3/Korvo/settings.xml" "$fixtures/untouched.xml" || fail "not saved once back"
[ "$(listing "$root/nas3/Korvo")" = "settings.xml " ] || fail "left behind: $(listing "$root/nas3/Korvo")"
echo "$case: $(grep -F settings.xml <<<"$err"); then saved"
fusermount -u "$root/nas3" || fail "cannot unmount sshfs"

case=OverlayWithTheOldFileBelow
mkdir -p "$root/lower/Korvo" "$root/upper" "$root/overlay-work" "$root/merged"
cp "$root/old" "$root/lower/Korvo/settings.xml"
if mount -t overlay korvo-test -o "lowerdir=$root/lower,upperdir=$root/upper,workdir=$root/overlay-work" "$root/merged"; then
    saves_twice "$root/merged/Korvo" "$root/upper/Korvo"
    cmp -s "$root/lower/Korvo/settings.xml" "$root/old" || fail "the lower layer changed"
    umount "$root/merged" || fail "cannot unmount the overlay"
else
    fail "cannot mount the overlay"
fi

case=BindMount
mkdir -p "$root/game" "$root/bound"
cp "$root/old" "$root/game/settings.xml"
if mount --bind "$root/game" "$root/bound"; then
    saves_twice "$root/bound" "$root/game"
    umount "$root/bound" || fail "cannot unmount the bind mount"
else
    fail "cannot bind-mount the folder"
fi

# The player's settings.xml, a second name of the game's file.
linked() {
    case=$1
    rm -rf "$root/Игра" "$root/Korvo"
    mkdir -p "$root/Игра" "$root/Korvo"
    cp "$root/old" "$root/Игра/settings.xml"
    ln "$root/Игра/settings.xml" "$root/Korvo/settings.xml" || fail "cannot link"
    inode=$(stat -c %i "$root/Игра/settings.xml")
}
both_names() { # the bytes both names must have
    cmp -s "$root/Игра/settings.xml" "$1" || fail "the game's name: $(head -c 60 "$root/Игра/settings.xml")"
    cmp -s "$root/Korvo/settings.xml" "$1" || fail "the player's name"
    [ "$(stat -c '%i %h' "$root/Korvo/settings.xml")" = "$inode 2" ] || fail "no longer the game's file"
    [ "$(listing "$root/Игра")" = "settings.xml " ] || fail "left beside: $(listing "$root/Игра")"
    [ "$(listing "$root/Korvo")" = "settings.xml " ] || fail "left beside: $(listing "$root/Korvo")"
}

linked HardLink
err=$( (cd "$root/Korvo" && timeout 60 wine "$probe") 2>&1 >/dev/null)
rc=$?
[ "$rc" -eq 0 ] || fail "exit $rc: $err"
both_names "$fixtures/untouched.xml"
echo "$case: exit $rc"

# 2048 bytes allowed: the copy of the old bytes fits, the new 72 lines do not.
linked HardLinkFileSizeLimit
err=$( (cd "$root/Korvo" && trap '' XFSZ && ulimit -f 2 && exec timeout 60 wine "$probe") 2>&1 >/dev/null)
rc=$?
[ "$rc" -eq 1 ] || fail "exit code $rc, not 1: $err"
grep -qF "Не удалось сохранить файл \"C:\\$name\\Korvo\\settings.xml\": " <<<"$err" || fail "message: $err"
grep -qE 'settings\.xml": [^ ]' <<<"$err" || fail "no reason: $err"
both_names "$root/old"
echo "$case: $err"

# A copy of the old bytes left beside a cut-off file by a killed save: a save that fails too puts
# the copy's bytes back. One that another user put there (Wine shows it as another owner's) is
# never taken for it: the file's own bytes are put back.
printf '<the player\x27s own sett' >"$root/cut"
for row in "LeftCopyPutBack|0|$root/old" "PlantedCopyNotTaken|4242|$root/cut"; do
    IFS='|' read -r which owner expected <<<"$row"
    linked "$which"
    cp "$root/cut" "$root/Korvo/settings.xml"
    cp "$root/old" "$root/Korvo/settings.xml.korvo_settings-old"
    chown "$owner:$owner" "$root/Korvo/settings.xml.korvo_settings-old"
    err=$( (cd "$root/Korvo" && trap '' XFSZ && ulimit -f 2 && exec timeout 60 wine "$probe") 2>&1 >/dev/null)
    rc=$?
    [ "$rc" -eq 1 ] || fail "exit code $rc, not 1: $err"
    both_names "$expected"
    echo "$case: exit $rc"
done

[ "$failures" -eq 0 ] && echo "mounted folders under Wine: OK"
exit $((failures > 0))
