#pragma once

// How a picture is scaled to the size it is drawn at: in the program, and in the build, which
// prepares the pixels of the commonest sizes with this very call (ready_picture_tool.cpp).

#include <QImage>

namespace platform {

// Smooth scaling: an area average where the picture shrinks.
inline QImage ScaledForDrawing(const QImage& image, QSize size) {
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace platform
