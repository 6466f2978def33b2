#!/bin/bash
# command_bat_test.sh <command.bat>
# Runs the sample command.bat under Wine's cmd, with its GAME_FOLDER line pointed at a temporary
# folder: it copies settings.xml there and says so, or says why not and exits 1; the pause at its
# end reads the key press fed to it and returns. Each case runs twice: by "cmd /c", as Wine's start
# runs a batch file, and by "cmd /K", as Windows' start does, whose console window stays open
# until that cmd ends: the file must end it, with its own exit code, before cmd shows a prompt of
# its own. Uses $WINEPREFIX, or a fresh prefix of its own.
set -u
bat=$1
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export WINEDEBUG=-all
[ -n "${WINEPREFIX:-}" ] || export WINEPREFIX=$tmp/prefix

# The player edits exactly one line.
[ "$(grep -c '^set "GAME_FOLDER=' "$bat")" -eq 1 ] || fail "not exactly one GAME_FOLDER line"
grep -q $'[^\r]$' "$bat" && fail "a line of $bat does not end in CR LF"
LC_ALL=C grep -q '[^ -~'$'\r'']' "$bat" && fail "$bat is not plain ASCII"

windows() { printf 'Z:%s' "${1//\//\\}"; }
# <case> <expected exit code> <expected text> [game folder]: runs the file copied into
# $tmp/<case>/app, with GAME_FOLDER set to $tmp/<case>/game unless another folder is given.
run() {
    local name=$1 code=$2 text=$3 dir=$tmp/$1
    local game=${4:-$dir/game}
    sed "s|^set \"GAME_FOLDER=.*|set \"GAME_FOLDER=$(windows "$game" | sed 's/\\/\\\\/g')\"\r|" \
        "$bat" >"$dir/app/command.bat"
    local how got
    for how in /c /K; do
        # The key press for the pause; after it the input ends, so a cmd left at its prompt
        # shows that prompt (the folder it runs in, then ">") and ends there under Wine.
        (cd "$dir/app" && printf '\r\n' | wine cmd "$how" command.bat) >"$dir/out.log" 2>&1
        got=$?
        tr -d '\r' <"$dir/out.log" >"$dir/out.txt"
        [ "$got" -eq "$code" ] || { cat "$dir/out.txt"; fail "$name, cmd $how: exit code $got, not $code"; }
        grep -qF -- "$text" "$dir/out.txt" || { cat "$dir/out.txt"; fail "$name, cmd $how: no \"$text\""; }
        if grep -qF -- "$(windows "$dir/app")>" "$dir/out.txt"; then
            cat "$dir/out.txt"
            fail "$name, cmd $how: cmd went on to its prompt after the file, so its window stays open"
        fi
        echo "$name, cmd $how: exit $got, \"$text\", cmd ended with the file"
    done
}
setup() { # <case> [settings.xml present] [game folder present]
    mkdir -p "$tmp/$1/app"
    [ "$2" = yes ] && printf '<?xml version="1.0"?>\r\n<a>\n</a>\r\n' >"$tmp/$1/app/settings.xml"
    [ "$3" = yes ] && mkdir -p "$tmp/$1/game"
    return 0
}

setup copied yes yes
run copied 0 'OK: settings.xml copied to'
cmp "$tmp/copied/app/settings.xml" "$tmp/copied/game/settings.xml" || fail "copied: bytes differ"

setup replaced yes yes
echo old >"$tmp/replaced/game/settings.xml"
run replaced 0 'OK: settings.xml copied to'
cmp "$tmp/replaced/app/settings.xml" "$tmp/replaced/game/settings.xml" || fail "replaced: old file kept"

setup no-folder yes no
run no-folder 1 'does not exist'
[ ! -e "$tmp/no-folder/game" ] || fail "no-folder: made the folder"

setup no-source no yes
run no-source 1 'Press Save in korvo_settings first'
[ -z "$(ls -A "$tmp/no-source/game")" ] || fail "no-source: wrote into the game folder"

# A folder that exists but takes no new file, even from root (tests run as root, which ignores
# permission bits; sysfs makes no files on request): copy fails and the file says so.
setup blocked yes no
run blocked 1 'settings.xml was NOT copied' /sys/kernel
