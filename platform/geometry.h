#pragma once

// Points, sizes and rectangles of the toolkit (platform/forms.h), in pixels or at the design font.

namespace platform {

struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct SizeF {
    double Width = 0;
    double Height = 0;
};

struct Rectangle {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

} // namespace platform
