#!/usr/bin/env bash
# Builds the Windows program and its tests with MinGW-w64 and runs the suite under Wine, on a
# virtual X display of its own, in the Wine prefixes that ./test's suites share: build/wineprefix,
# and build/wineprefix-without-tahoma without Tahoma, as a player's prefix is, for the window tests
# at the desktop's fonts (or the two that KORVO_WINE_PREFIX and KORVO_WINE_PREFIX_WITHOUT_TAHOMA
# name).
# The tests run three more at a time than the machine has processors, each test that starts Wine
# in a slot of its own (tests/win32/wine_slot.sh): a virtual display and a copy of the prefix,
# handed out by ctest from the resource file written here.
# Prints ctest's summary; exits non-zero when anything fails.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root" || exit 1

cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows || exit 1

. scripts/virtual-display.sh
korvo_shared_wine_prefixes "$root"
prefix=$KORVO_WINE_PREFIX
# Three slots more than processors: a Wine test spends most of its time waiting (for Wine's server,
# the display, a timer), not computing.
slots=$(($(nproc) + 3))
KORVO_WINE_SLOTS=$root/build/windows/wine-slots
export KORVO_WINE_SLOTS
slot_ids=()
xvfb_pids=()
for ((i = 0; i < slots; i++)); do slot_ids+=("s$i"); done

cleanup() {
    wineserver -k 2>/dev/null
    WINEPREFIX=$KORVO_WINE_PREFIX_WITHOUT_TAHOMA wineserver -k 2>/dev/null
    for id in "${slot_ids[@]}"; do
        WINEPREFIX="$prefix-$id" wineserver -k 2>/dev/null
    done
    for pid in "${xvfb_pids[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
}
trap cleanup EXIT

korvo_make_shared_wine_prefixes || exit 1
korvo_use_wine_prefix "$prefix"

# Each slot: its own copy of the prefix (made again when the prefix is newer) and its own display.
rm -rf "$KORVO_WINE_SLOTS"
mkdir -p "$KORVO_WINE_SLOTS" || exit 1
for id in "${slot_ids[@]}"; do
    korvo_copy_wine_prefix "$prefix" "$prefix-$id" || exit 1
    korvo_start_xvfb xvfb_pid || exit 1
    xvfb_pids+=("$xvfb_pid")
    mkdir "$KORVO_WINE_SLOTS/$id" && echo "$DISPLAY" >"$KORVO_WINE_SLOTS/$id/display" &&
        ln -s "$prefix-$id" "$KORVO_WINE_SLOTS/$id/prefix" || exit 1
done
resources="$KORVO_WINE_SLOTS/resources.json"
{
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"wine_slot": ['
    for ((i = 0; i < slots; i++)); do
        [ "$i" -eq 0 ] || printf ', '
        printf '{"id": "%s", "slots": 1}' "${slot_ids[$i]}"
    done
    printf ']}]}\n'
} >"$resources"

# Ctest asks every test program for its list of tests before it starts any, in the first prefix,
# on a display of its own.
korvo_start_xvfb xvfb_pid || exit 1
xvfb_pids+=("$xvfb_pid")

# Keep one Wine running in every prefix for the whole suite: a cold start of Wine takes seconds,
# and the listing would not answer in time. All of them at once, as the tests run later.
warming=()
wineserver -p
wine cmd /c exit >/dev/null 2>&1 &
warming+=($!)
for id in "${slot_ids[@]}"; do
    (
        export WINEPREFIX="$prefix-$id" DISPLAY
        DISPLAY=$(cat "$KORVO_WINE_SLOTS/$id/display")
        wineserver -p
        wine cmd /c exit >/dev/null 2>&1
    ) &
    warming+=($!)
done
wait "${warming[@]}"

# Arguments go to ctest, e.g. -R to run some of the tests.
ctest --preset windows -j "$slots" --resource-spec-file "$resources" "$@"
