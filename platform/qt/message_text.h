#pragma once

#include <QMessageBox>

#include <string>

namespace platform {

// Puts `text` into the box as plain text, each name too long for a line of the screen broken
// into lines (platform/layout.h), so that the box shows it whole. A screen reader reads the text
// as it was given, without those breaks.
void SetMessageText(QMessageBox& box, const std::string& text);

} // namespace platform
