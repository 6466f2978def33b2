#!/usr/bin/python3
# Reads a message box over the AT-SPI bus as a screen reader does, and answers it with OK through
# the button's own action: what the player is shown, as the desktop itself sees it.
# usage: atspi_dialog.py PID TITLE
# Prints the dialog's title, each label's text, the buttons' names and whatever lies outside where
# it should (a label outside the dialog, the dialog outside the screen), one per line after its
# tag; exits 1 when no such dialog shows up or it does not close.

import sys

from atspi_common import (Atspi, announce_screen_reader, children, descendants, outside,
                         text_of, wait_for)


announce_screen_reader()

pid, title = int(sys.argv[1]), sys.argv[2]
desktop = Atspi.get_desktop(0)


def dialog():
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid:
            for window in children(app):
                if window is not None and window.get_name() == title:
                    return window
    return None


# A launcher built with the sanitizers, on a loaded machine, may take a while to show it.
box = wait_for("no dialog named %r" % title, dialog, seconds=60)
print("title:", box.get_name())
for node in descendants(box):
    if node.get_role_name() == "label" and text_of(node):
        print("text:", text_of(node))
buttons = [n for n in descendants(box) if n.get_role_name() == "push button"]
print("buttons:", " ".join(n.get_name() for n in buttons))
for problem in outside(box):
    print("outside:", problem)
sys.stdout.flush()
ok = [n for n in buttons if n.get_name() == "OK"]
if not ok:
    raise SystemExit("FAIL: %r has no OK button" % title)
names = [Atspi.Action.get_action_name(ok[0], i) for i in range(Atspi.Action.get_n_actions(ok[0]))]
Atspi.Action.do_action(ok[0], names.index("Press"))
