/*
 * Puts an error message in a modal box over the active window and returns whether the user wants
 * to go on; ending the program is left to the caller.
 */
#include "platform/qt/message_text.h"
#include "platform/qt/native.h"
#include "platform/qt/title_bar.h"
#include "platform/texts.h"
#include "platform/toolkit.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::toolkit {

bool AskToContinue(const std::string& message) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ToQt(texts::error_title));
    GiveTitleBar(box, false);
    box.setIcon(QMessageBox::Critical);
    SetMessageText(box, texts::ErrorDialogText(message));
    QPushButton* resume = box.addButton(ToQt(texts::error_continue), QMessageBox::AcceptRole);
    QPushButton* quit = box.addButton(ToQt(texts::error_quit), QMessageBox::DestructiveRole);
    box.setDefaultButton(resume);
    // Escape or closing the box counts as resume, so only choosing quit itself yields false.
    box.setEscapeButton(resume);
    box.exec();
    if (box.clickedButton() == quit)
        return false;
    GiveBackActivation(box.parentWidget());
    return true;
}

} // namespace platform::toolkit
