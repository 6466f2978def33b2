#!/usr/bin/env python3
"""A clipboard manager as far as the freedesktop ClipboardManager protocol goes, and no further.

It owns the CLIPBOARD_MANAGER selection. When a program that owns the clipboard shuts down, its
toolkit asks for SAVE_TARGETS on that selection; the manager then reads the clipboard's text from
the program, takes the clipboard over, tells the program the save is done, and from then on hands
that text to whoever asks. It never reads the clipboard at any other time, so it holds text only
from a program whose shutdown went through its toolkit's clipboard handover.

usage: clipboard_manager.py READY_FILE   (the file appears once the selection is owned)
"""

import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event


def atom(name):
    return screen_display.intern_atom(name)


def reply(request, prop):
    """Answers a SelectionRequest: prop names where the answer is, X.NONE refuses."""
    notify = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                   selection=request.selection, target=request.target,
                                   property=prop)
    request.requestor.send_event(notify)
    screen_display.flush()


def fetch(target):
    """Converts the clipboard to `target` into our window and returns the property, or None."""
    where = atom("KORVO_CLIPBOARD_MANAGER_DATA")
    window.convert_selection(clipboard, target, where, X.CurrentTime)
    screen_display.flush()
    while True:
        answer = screen_display.next_event()
        if answer.type == X.SelectionNotify and answer.selection == clipboard:
            break
        if answer.type == X.SelectionRequest:
            reply(answer, X.NONE)  # nothing held yet
    if answer.property == X.NONE:
        return None
    prop = window.get_full_property(where, X.AnyPropertyType)
    window.delete_property(where)
    return prop


def save(request):
    """The shutting-down owner asked us to keep its clipboard."""
    global saved
    targets = fetch(atom("TARGETS"))
    names = [screen_display.get_atom_name(a) for a in (targets.value if targets else [])]
    text = fetch(utf8) if "UTF8_STRING" in names else None
    if text is not None:
        saved = bytes(text.value)
        window.set_selection_owner(clipboard, X.CurrentTime)
    # ICCCM: a request without a property (an old-style one) is answered in the target's name.
    prop = request.property if request.property != X.NONE else request.target
    reply(request, prop if text is not None else X.NONE)


def serve(request):
    """Someone pastes: the saved text as UTF-8 (or Latin-1 STRING / TEXT), or its targets."""
    names = {atom("TARGETS"): "TARGETS", utf8: "UTF8_STRING", Xatom.STRING: "STRING",
             atom("TEXT"): "TEXT"}
    kind = names.get(request.target)
    prop = request.property if request.property != X.NONE else request.target
    if saved is None or kind is None:
        reply(request, X.NONE)
    elif kind == "TARGETS":
        request.requestor.change_property(prop, Xatom.ATOM, 32, list(names))
        reply(request, prop)
    else:
        request.requestor.change_property(prop, utf8 if kind != "STRING" else Xatom.STRING, 8,
                                          saved)
        reply(request, prop)


screen_display = display.Display()
window = screen_display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
clipboard = atom("CLIPBOARD")
manager = atom("CLIPBOARD_MANAGER")
utf8 = atom("UTF8_STRING")
saved = None

window.set_selection_owner(manager, X.CurrentTime)
screen_display.flush()
if screen_display.get_selection_owner(manager) != window:
    sys.exit("could not own CLIPBOARD_MANAGER")
open(sys.argv[1], "w").close()

while True:
    request = screen_display.next_event()
    if request.type != X.SelectionRequest:
        continue
    if request.selection == manager and request.target == atom("SAVE_TARGETS"):
        save(request)
    elif request.selection == clipboard:
        serve(request)
    else:
        reply(request, X.NONE)
