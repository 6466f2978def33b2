#!/usr/bin/python3
# Reads a message box over the AT-SPI bus as a screen reader does, and answers it with OK through
# the button's own action: what the player is shown, as the desktop itself sees it.
# usage: atspi_dialog.py PID TITLE
# Prints the dialog's title, each label's text and the buttons' names, one per line after its
# tag; exits 1 when no such dialog shows up or it does not close.

import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while True:
        found = find()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            raise SystemExit("FAIL: " + what)
        time.sleep(0.1)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def descendants(node):
    for child in children(node):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(node):
    if "Text" not in node.get_interfaces():
        return node.get_name()
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


# An assistive technology switches the desktop's toolkits on by saying a screen reader runs.
session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                         GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)

pid, title = int(sys.argv[1]), sys.argv[2]
desktop = Atspi.get_desktop(0)


def dialog():
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid:
            for window in children(app):
                if window is not None and window.get_name() == title:
                    return window
    return None


box = wait_for("no dialog named %r" % title, dialog)
print("title:", box.get_name())
for node in descendants(box):
    if node.get_role_name() == "label" and text_of(node):
        print("text:", text_of(node))
buttons = [n for n in descendants(box) if n.get_role_name() == "push button"]
print("buttons:", " ".join(n.get_name() for n in buttons))
sys.stdout.flush()
ok = [n for n in buttons if n.get_name() == "OK"]
if not ok:
    raise SystemExit("FAIL: %r has no OK button" % title)
names = [Atspi.Action.get_action_name(ok[0], i) for i in range(Atspi.Action.get_n_actions(ok[0]))]
Atspi.Action.do_action(ok[0], names.index("Press"))
