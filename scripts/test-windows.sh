#!/usr/bin/env bash
# Builds the Windows program and its tests with MinGW-w64 and runs the suite under Wine, on a
# virtual X display of its own, with a Wine prefix of its own in build/windows/wineprefix (or in
# KORVO_WINE_PREFIX, where set: ./test shares one prefix among its suites), and a second one
# without Tahoma, as a player's prefix is, in build/windows/wineprefix-without-tahoma (or in
# KORVO_WINE_PREFIX_WITHOUT_TAHOMA) for the window tests at the desktop's fonts.
# Prints ctest's summary; exits non-zero when anything fails.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows || exit 1

. scripts/virtual-display.sh

korvo_xvfb_pid=
KORVO_WINE_PREFIX_WITHOUT_TAHOMA=${KORVO_WINE_PREFIX_WITHOUT_TAHOMA:-$root/build/windows/wineprefix-without-tahoma}
export KORVO_WINE_PREFIX_WITHOUT_TAHOMA
cleanup() {
    wineserver -k 2>/dev/null
    WINEPREFIX=$KORVO_WINE_PREFIX_WITHOUT_TAHOMA wineserver -k 2>/dev/null
    [ -n "$korvo_xvfb_pid" ] && kill "$korvo_xvfb_pid" 2>/dev/null && wait "$korvo_xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# The second prefix first, in a subshell: the environment stays the first one's.
(korvo_wine_prefix "$KORVO_WINE_PREFIX_WITHOUT_TAHOMA" without-tahoma) || exit 1
korvo_wine_prefix "${KORVO_WINE_PREFIX:-$root/build/windows/wineprefix}" || exit 1
korvo_start_xvfb || exit 1

# Keep one Wine running for the whole suite: ctest asks every test program for its list of tests
# before it starts, and a cold start of Wine would not answer in time.
wineserver -p
wine cmd /c exit >/dev/null 2>&1

# One test at a time: the window tests need the keyboard focus for themselves.
ctest --preset windows
