#!/usr/bin/env bash
# After the Wine tests (ctest runs it when the last test of the wine_slots fixture is done): there
# were at least two Wine slots, and no two tests ran on one display at the same time, from the
# runs that wine_slot.sh wrote down. Shows how many runs each display had and how often two ran
# at once on different displays.
# Usage: wine_slot_check.sh   (in test-windows.sh's environment, KORVO_WINE_SLOTS)
set -u
slots=${KORVO_WINE_SLOTS:-}
[ -n "$slots" ] && [ -d "$slots" ] || { echo "FAIL: no Wine slots; run scripts/test-windows.sh"; exit 1; }
count=$(find "$slots" -mindepth 2 -maxdepth 2 -name display | wc -l)
[ "$count" -ge 2 ] || { echo "FAIL: $count Wine slot(s); the Wine tests run two at a time at least"; exit 1; }
[ -s "$slots/runs" ] || { echo "FAIL: no test ran in a Wine slot"; exit 1; }

# Sorted by display, then by start: on each display every run must begin after the one before
# it ended. Across displays, count the runs that began while another display's run was going.
sort -k1,1 -k2,2n "$slots/runs" | awk -v slots="$count" '
    $1 == display && $2 < last_end {
        printf "FAIL: on %s, a run began before the one before it ended:\n  %s\n  %s\n", $1, last, $0
        overlaps++
    }
    $1 != display || $3 > last_end { display = $1; last_end = $3; last = $0 }
    { runs[$1]++ }
    END {
        for (d in runs) printf "%s: %d runs\n", d, runs[d]
        printf "%d slots\n", slots
        exit overlaps > 0
    }' || exit 1
sort -k2,2n "$slots/runs" | awk '
    { for (d in end_of) if (d != $1 && end_of[d] > $2) { parallel++; break }
      end_of[$1] = $3 }
    END { printf "%d runs began while a run on another display was going\n", parallel }'
