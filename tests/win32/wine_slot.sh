#!/usr/bin/env bash
# Runs one test in the Wine slot that ctest handed it: a virtual display and a Wine prefix that no
# other test uses while it runs, so that two window tests never take the keyboard focus from each
# other and a test that restarts its wineserver (the save faults) stops no other
# test's Wine. scripts/test-windows.sh makes the slots in KORVO_WINE_SLOTS (slot <id>: a file
# "display" and a folder "prefix") and names them in ctest's resource file; ctest names the slot in
# CTEST_RESOURCE_GROUP_0_WINE_SLOT ("id:<id>,slots:1").
# Each run is written down in KORVO_WINE_SLOTS/runs: display, start and end (in microseconds) and
# the command, for wine_slot_check.sh, which shows that no two shared a display at once.
# Outside such a run (ctest listing a suite's tests, ctest without that file) the command runs in
# the environment as it is.
# Usage: wine_slot.sh COMMAND...
set -u
if [ $# -eq 0 ]; then
    echo "Usage: wine_slot.sh COMMAND..." >&2
    exit 2
fi
slot=${CTEST_RESOURCE_GROUP_0_WINE_SLOT:-}
if [ -z "${CTEST_RESOURCE_GROUP_COUNT:-}" ] || [ -z "$slot" ]; then
    exec "$@"
fi
id=${slot#id:}
id=${id%%,*}
folder=${KORVO_WINE_SLOTS:-}/$id
if [ -z "${KORVO_WINE_SLOTS:-}" ] || [ ! -s "$folder/display" ] || [ ! -d "$folder/prefix" ]; then
    echo "FAIL: no Wine slot '$id' in '${KORVO_WINE_SLOTS:-}'; run scripts/test-windows.sh"
    exit 1
fi
DISPLAY=$(cat "$folder/display")
WINEPREFIX=$(readlink -f "$folder/prefix")
export DISPLAY WINEPREFIX
# A test program run straight by Wine has Wine's own error messages on stderr, which ctest shows
# when it fails: such a Wine can end at once with code 1 and no word of its own (the scripts that
# run Wine themselves keep their quiet Wine, as they read its output).
if [ "$1" = wine ]; then
    export WINEDEBUG=-all,err+all
fi

# ASLR off (for every Wine process the command starts): Wine sometimes finds the address of its
# shared user data taken and ends at once ("failed to map the shared user data: c0000018").
start=$(date +%s%6N)
setarch -R "$@"
code=$?
end=$(date +%s%6N)
# One short line in one write: appends from two slots at once do not interleave.
printf '%s %s %s %s\n' "$DISPLAY" "$start" "$end" "$*" | cut -c1-400 >>"$KORVO_WINE_SLOTS/runs"
# And every run that fails says how it ended: its code, time and slot.
if [ "$code" -ne 0 ]; then
    echo "wine_slot.sh: ended with code $code after $(((end - start) / 1000)) ms in slot $id" \
        "($DISPLAY, $WINEPREFIX)" >&2
fi
exit "$code"
