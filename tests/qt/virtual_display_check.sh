#!/bin/sh
# The virtual display that the whole-program checks and the Wine slots run on goes on unchanged
# when its last client leaves. An X server resets then by default, and refuses a client that
# connects during the reset. A property one client sets on the root window is still there for the
# next client only if the server did not reset in between.
set -u
. "$(dirname "$0")/whole_program.sh"

korvo_needs Xvfb xprop
korvo_make_work
korvo_display

xprop -root -f KORVO_CHECK 8s -set KORVO_CHECK kept || fail "could not set a property on $DISPLAY"
# Time for a reset to happen, where the server makes one: it takes a few milliseconds.
sleep 0.5
seen=$(xprop -root KORVO_CHECK)
[ "$seen" = 'KORVO_CHECK(STRING) = "kept"' ] ||
    fail "the display reset when its last client left: $seen"
echo "$DISPLAY kept its state when its last client left"
