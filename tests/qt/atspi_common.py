# What the two screen-reader checks share (imported by atspi_reader.py and atspi_dialog.py): the
# AT-SPI bindings, waiting for what the program shows, walking its tree and reading its texts, and
# announcing a screen reader so that the toolkit starts talking.

import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# The typelib marks Action.get_action_name deprecated in favour of a get_name it does not carry.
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


# A label's words: its text where it offers one (Qt's labels do not), else its name, which is
# what a screen reader then speaks.
def text_of(node):
    if "Text" not in node.get_interfaces():
        return node.get_name()
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


# Where the dialog's labels lie against the dialog, and the dialog against the screen: each
# label wholly inside the dialog, the dialog wholly on the screen. Returns what is not.
def outside(dialog):
    from Xlib import display  # python3-xlib

    screen = display.Display().screen()
    problems = []

    def rect(node):
        r = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
        return r.x, r.y, r.x + r.width, r.y + r.height

    def within(inner, outer):
        return (inner[0] >= outer[0] and inner[1] >= outer[1] and inner[2] <= outer[2]
                and inner[3] <= outer[3])

    box = rect(dialog)
    if not within(box, (0, 0, screen.width_in_pixels, screen.height_in_pixels)):
        problems.append("the dialog %s is not wholly on the %dx%d screen"
                        % (box, screen.width_in_pixels, screen.height_in_pixels))
    for node in descendants(dialog):
        if node.get_role_name() == "label" and text_of(node) and not within(rect(node), box):
            problems.append("the label %s lies outside the dialog %s" % (rect(node), box))
    return problems


# An assistive technology switches the desktop's toolkits on by saying a screen reader runs.
def announce_screen_reader():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                             GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, 5000, None)
