#!/usr/bin/python3
# Reads the running program over the AT-SPI bus the way a screen reader does: announces itself
# as one (so Qt starts talking), finds the program by its process id, then checks what a blind
# player would hear: each list by its caption, each button by its text, the footer as text, and
# the About and error dialogs read out and answered through the buttons' own actions.
# usage: atspi_reader.py PROGRAM-PID FOLDER    (FOLDER: the program's working folder, whose
#                                             settings.xml the program may not write)
# Exits 0 when everything reads as it should, 1 with the reasons otherwise.

import sys

from atspi_common import (Atspi, announce_screen_reader, children, descendants, outside,
                         text_of, wait_for)

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def role(node):
    return node.get_role_name()


def related(node, relation):
    names = []
    for r in node.get_relation_set():
        if r.get_relation_type() == relation:
            names += [r.get_target(i).get_name() for i in range(r.get_n_targets())]
    return names


def press(node):
    if "Action" not in node.get_interfaces():
        raise SystemExit("FAIL: %s %r offers no action" % (role(node), node.get_name()))
    names = [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]
    if "Press" not in names:
        raise SystemExit("FAIL: %s %r has no Press action, only %s" % (role(node), node.get_name(), names))
    Atspi.Action.do_action(node, names.index("Press"))


announce_screen_reader()

pid, folder = int(sys.argv[1]), sys.argv[2]
desktop = Atspi.get_desktop(0)


def program():
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


app = wait_for("the program never showed up on the accessibility bus", program)


def top_window(name):
    for window in children(app):
        if window is not None and window.get_name() == name:
            return window
    return None


window = wait_for("no window named korvo_settings", lambda: top_window("korvo_settings"))
# Only a frame or a dialog is announced when it opens.
if role(window) != "frame":
    fail("the window is a %s, not a frame" % role(window))

# Each list by its caption, bound to its caption by a labelled-by relation, and holding the
# options of that setting.
lists = {
    "Тени": ["Откл.", "Низкие", "Высокие", "Очень высокие"],
    "Трава": ["Низкие", "Высокие", "Очень высокие", "Ультра"],
    "Текстуры": ["Низкие", "Высокие", "Очень высокие"],
    "Вода": ["Низкие", "Высокие", "Очень высокие"],
    "Вер.синхр.": ["Откл.", "Вкл", "50%"],
    "DirectX версия": ["10", "10.1", "11"],
}
boxes = [n for n in descendants(window) if role(n) == "combo box"]
named = {box.get_name(): box for box in boxes}
if sorted(named) != sorted(lists):
    fail("the lists are named %s, not by their captions %s" % (sorted(named), sorted(lists)))
for caption, options in lists.items():
    box = named.get(caption)
    if box is None:
        continue
    labels = related(box, Atspi.RelationType.LABELLED_BY)
    if labels != [caption]:
        fail("list %r is labelled by %s" % (caption, labels))
    items = [n.get_name() for n in descendants(box) if role(n) == "list item"]
    if items != options:
        fail("list %r holds %s, not %s" % (caption, items, options))

buttons = {n.get_name(): n for n in descendants(window) if role(n) == "push button"}
if sorted(buttons) != sorted(["Сохранить", "О программе"]):
    fail("the buttons are named %s" % sorted(buttons))

footer = [n for n in descendants(window)
          if role(n) == "label" and text_of(n).endswith(" korvo_settings v.1.0")]
if len(footer) != 1:
    fail("the footer is not read as one label's text: %s"
         % [text_of(n) for n in descendants(window) if role(n) == "label"])


def read_dialog(title, button):
    """Waits for the dialog `title`, returns its texts and button names, and presses `button`."""
    dialog = wait_for("no dialog named %r" % title, lambda: top_window(title))
    if role(dialog) not in ("dialog", "alert"):
        fail("%r opens as a %s, not as a dialog" % (title, role(dialog)))
    texts = [text_of(n) for n in descendants(dialog) if role(n) == "label"]
    names = [n.get_name() for n in descendants(dialog) if role(n) == "push button"]
    for problem in outside(dialog):
        fail("%r: %s" % (title, problem))
    answer = [n for n in descendants(dialog) if role(n) == "push button" and n.get_name() == button]
    if answer:
        press(answer[0])
        wait_for("%r did not close" % title, lambda: None if top_window(title) else True)
    else:
        fail("%r has no button %r, only %s" % (title, button, names))
    return texts, names


about = ("Данная программа позволяет изменять настройки игры Korvo не заходя в саму игру. \n\n \n\n\n"
         " Инструкция:  \n Всё очень просто.\n 1.Выбираем те настройки, которые нам нужны. \n"
         " 2.Жмём на кнопку Сохранить. \n 3.Готово! \n \n Внимание! Ваши старые настройки "
         "стираются. Так что сделайте копию файла настроек. \nВерсия: 1.0")
if "О программе" in buttons:
    press(buttons["О программе"])
    texts, names = read_dialog("О программе", "OK")
    if about not in texts:
        fail("the About text is not read out: %s" % texts)
    if names != ["OK"]:
        fail("the About message has the buttons %s" % names)

if "Сохранить" in buttons:
    # The working folder's settings.xml is read-only: Save fails and the error dialog opens.
    press(buttons["Сохранить"])
    texts, names = read_dialog("Ошибка в программе", "Продолжить")
    error = ("В программе произошла ошибка.\n«Продолжить» — вернуться к окну программы, «Выход» — "
             "немедленно закрыть программу.\n\nНе удалось сохранить файл \"%s/settings.xml\": "
             "Отказано в доступе: файл только для чтения." % folder)
    if error not in texts:
        fail("the error dialog does not read out the whole message %r: %s" % (error, texts))
    if sorted(names) != sorted(["Продолжить", "Выход"]):
        fail("the error dialog has the buttons %s" % names)
    if top_window("korvo_settings") is None:
        fail("the window is gone after Продолжить")

if failures:
    sys.exit(1)
print("read as a screen reader: six lists by their captions, two buttons by their texts, "
      "the footer, the About and error dialogs")
