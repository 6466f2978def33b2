#!/usr/bin/env bash
# Runs the tests that no text is covered or cut in the Wine prefix without Tahoma that
# scripts/test-windows.sh makes (KORVO_WINE_PREFIX_WITHOUT_TAHOMA), with a Wine of its own.
# Usage: without_tahoma.sh text_fit_tests.exe
set -u
prefix=${KORVO_WINE_PREFIX_WITHOUT_TAHOMA:-}
if [ -z "$prefix" ] || [ ! -f "$prefix/.korvo-ready" ]; then
    echo "FAIL: no Wine prefix without Tahoma; run scripts/test-windows.sh"
    exit 1
fi
# Wine looks for Tahoma in the prefix's own Fonts folder and nowhere else.
if find "$prefix/drive_c/windows/Fonts" -iname 'tahoma*' | grep -q .; then
    echo "FAIL: $prefix has Tahoma"
    exit 1
fi
export WINEPREFIX=$prefix
trap 'wineserver -k 2>/dev/null' EXIT
wine "$1"
