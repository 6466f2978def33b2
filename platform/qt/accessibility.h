#pragma once

// What screen readers hear a control called on Qt.

class QLabel;
class QWidget;

namespace platform {

// From now on an editable list is announced by the accessible name it is given, where it has
// one (Qt's own on Linux always names it after its current text), and a plain widget that is a
// window as a window. Call once the QApplication exists and before any widget does: Qt keeps the
// first accessible object it makes for a widget.
void InstallAccessibleNames();

// `caption` labels `control` for screen readers: the control takes the caption's text as its
// accessible name and the caption becomes its buddy, which is the labelled-by relation. The
// captions carry no mnemonic, so nothing changes on screen or at the keyboard.
void SetCaption(QLabel& caption, QWidget& control);

} // namespace platform
