#!/usr/bin/env bash
# The Wine prefixes the suites run in, made by scripts/virtual-display.sh with stand-ins for Wine
# and cp: a prefix counts as ready only once every step that makes it has succeeded, and a slot's
# copy of a prefix only once it is whole, however its making was cut off.
# Usage: wine_prefix_check.sh
set -u
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd) || exit 1
# shellcheck source=scripts/virtual-display.sh
. "$scripts/virtual-display.sh"
# shellcheck source=tests/scripts/checks.sh
. "$(dirname "$0")/checks.sh"

# Stand-ins for Wine, first on PATH: each call is noted in $calls. KORVO_FAILING names the step
# that fails: wineboot (after making its folders), fonts (wineboot makes no Fonts folder to copy
# them to), or the name of a value that "wine reg add" sets.
calls=$work/calls
export calls
mkdir "$work/wine"
cat >"$work/wine/wineboot" <<'EOF'
#!/bin/sh
echo wineboot >>"$calls"
[ "${KORVO_FAILING:-}" = fonts ] || mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
[ "${KORVO_FAILING:-}" != wineboot ]
EOF
cat >"$work/wine/wine" <<'EOF'
#!/bin/sh
echo "wine $*" >>"$calls"
[ "$1 $2 $4" = "reg add /v" ] && [ "$5" = "${KORVO_FAILING:-}" ] && exit 1
exit 0
EOF
printf '#!/bin/sh\nexit 0\n' >"$work/wine/wineserver"
chmod +x "$work/wine"/*
PATH=$work/wine:$PATH

# A step that fails leaves the prefix not ready: the next call, with every step succeeding, makes
# it again from wineboot on. Once made, it is ready: the next call runs nothing.
for failing in wineboot fonts Decorated Managed; do
    prefix="$work/prefix after $failing"
    if KORVO_FAILING=$failing korvo_make_wine_prefix "$prefix" >"$work/out" 2>&1; then
        fail "$failing failed, and the prefix was made: $(cat "$work/out")"
    fi
    : >"$calls"
    korvo_make_wine_prefix "$prefix" >"$work/out" 2>&1 || fail "$failing: a make that succeeds failed: $(cat "$work/out")"
    grep -qx wineboot "$calls" || fail "after $failing failed, the prefix was taken as ready"
    : >"$calls"
    korvo_make_wine_prefix "$prefix" >/dev/null 2>&1 || fail "$failing: a ready prefix failed"
    [ ! -s "$calls" ] || fail "$failing: a ready prefix was made again: $(cat "$calls")"
done

# Only the prefix without Tahoma goes without Wine's own fonts; neither making changes the
# environment of the caller, who chooses the prefix to use.
unset WINEPREFIX
if ! korvo_make_wine_prefix "$work/fonts" >/dev/null ||
    ! korvo_make_wine_prefix "$work/plain" without-tahoma >/dev/null; then
    fail "a prefix could not be made"
fi
[ -f "$work/fonts/drive_c/windows/Fonts/tahoma.ttf" ] || fail "the prefix has no Tahoma"
[ ! -e "$work/plain/drive_c/windows/Fonts/tahoma.ttf" ] || fail "the prefix without Tahoma has it"
[ -z "${WINEPREFIX:-}" ] || fail "making a prefix set WINEPREFIX to $WINEPREFIX"
korvo_use_wine_prefix "$work/fonts"
[ "$WINEPREFIX" = "$work/fonts" ] || fail "the prefix in use is '$WINEPREFIX', not $work/fonts"

# A prefix to copy as the slots do, with what a real one holds: folders, a link, the marker.
source=$work/source
mkdir -p "$source/drive_c/windows/system32" "$source/dosdevices"
printf 'MZ' >"$source/drive_c/windows/system32/kernel32.dll"
printf 'WINE REGISTRY Version 2\n' >"$source/system.reg"
ln -s ../drive_c "$source/dosdevices/c:"
echo 3 >"$source/.korvo-ready"
whole() { # COPY: the copy holds what the prefix holds, links as links
    diff -r --no-dereference "$source" "$1" >"$work/diff" 2>&1 || {
        fail "$1 is not a whole copy: $(cat "$work/diff")"
        return 1
    }
}
leftovers() { # COPY: nothing of a cut-off copy is left beside it
    local left
    left=$(find "$work" -maxdepth 1 -name "$(basename "$1")?*")
    [ -z "$left" ] || fail "left beside the copy: $left"
}

# A copy cut off after the marker came along: cp killed with the script that ran it (an
# interrupted run), or cp failing (a full disk). Neither is taken for a copy: the next call copies
# it whole and leaves nothing of the first beside it.
mkdir "$work/cut"
cat >"$work/cut/cp" <<'EOF'
#!/bin/sh
# cp -a PREFIX/. TARGET, cut off: the marker copied, nothing else.
/bin/cp -p "${2%/.}/.korvo-ready" "$3/"
[ "$KORVO_CUT" = killed ] && kill -KILL "$PPID"
exit 1
EOF
chmod +x "$work/cut/cp"
for cut in killed failed; do
    copy="$work/copy $cut"
    # In a subshell that waits for it, which takes the shell's word that its child was killed.
    (
        KORVO_CUT=$cut PATH=$work/cut:$PATH bash -c '. "$1" && korvo_copy_wine_prefix "$2" "$3"' _ \
            "$scripts/virtual-display.sh" "$source" "$copy"
        exit $?
    ) >/dev/null 2>&1 && fail "$cut: a cut-off copy succeeded"
    korvo_copy_wine_prefix "$source" "$copy" >/dev/null || fail "$cut: the copy after it failed"
    whole "$copy"
    leftovers "$copy"
done

# A whole copy is kept while the prefix is not newer (no cp at all), and copied again once it is.
copy="$work/copy killed"
mkdir "$work/no cp"
# shellcheck disable=SC2016 # the stand-in's own text
printf '#!/bin/sh\necho cp "$@" >>"$calls"\nexit 1\n' >"$work/no cp/cp"
chmod +x "$work/no cp/cp"
: >"$calls"
PATH="$work/no cp:$PATH" korvo_copy_wine_prefix "$source" "$copy" >/dev/null || fail "a whole copy was not kept"
[ ! -s "$calls" ] || fail "a whole copy was copied again: $(cat "$calls")"
touch -d '2000-01-01' "$copy/.korvo-ready"
printf 'WINE REGISTRY Version 2\n' >"$source/user.reg"
korvo_copy_wine_prefix "$source" "$copy" >/dev/null || fail "the newer prefix was not copied"
whole "$copy"
leftovers "$copy"

finish "a prefix is ready only when every step succeeded; a slot's copy only when it is whole"
