#!/usr/bin/env bash
# tests/win32/wine_slot.sh called without a command prints its usage and ends with code 2, in a
# slot that ctest handed out and outside one; with a command outside a slot it runs it as it is.
# Usage: wine_slot_usage_check.sh WINE_SLOT_SH
set -u
wine_slot=$1
# shellcheck source=tests/scripts/checks.sh
. "$(dirname "$0")/checks.sh"

mkdir -p "$work/s0/prefix" && echo :99 >"$work/s0/display"
for where in "outside a slot" "in a slot"; do
    env=(env -u CTEST_RESOURCE_GROUP_COUNT -u CTEST_RESOURCE_GROUP_0_WINE_SLOT)
    [ "$where" = "in a slot" ] && env=(env CTEST_RESOURCE_GROUP_COUNT=1
        "CTEST_RESOURCE_GROUP_0_WINE_SLOT=id:s0,slots:1" KORVO_WINE_SLOTS="$work")
    "${env[@]}" bash "$wine_slot" >"$work/out" 2>"$work/err"
    code=$?
    [ "$code" -eq 2 ] || fail "$where: code $code, not 2"
    [ "$(cat "$work/err")" = "Usage: wine_slot.sh COMMAND..." ] ||
        fail "$where: no usage on stderr: '$(cat "$work/err")'"
    [ ! -s "$work/out" ] || fail "$where: printed '$(cat "$work/out")'"
done

out=$(env -u CTEST_RESOURCE_GROUP_COUNT bash "$wine_slot" echo as it is)
[ "$out" = "as it is" ] || fail "outside a slot the command printed '$out'"

finish "wine_slot.sh prints its usage without a command"
