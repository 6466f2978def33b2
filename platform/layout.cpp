#include "platform/layout.h"

#include <algorithm>
#include <cmath>

namespace platform {

SizeF FontCell(Size letters) {
    // Half-pixels up, in integers: (w / 26 + 1) / 2 is w / 52 rounded.
    return {static_cast<double>((letters.Width / 26 + 1) / 2), static_cast<double>(letters.Height)};
}

SizeF CellRatio(SizeF font_cell, SizeF design_cell) {
    return {font_cell.Width / design_cell.Width, font_cell.Height / design_cell.Height};
}

Rectangle ScaleRectangle(Rectangle r, SizeF f) {
    auto scale = [](int v, double k) { return static_cast<int>(std::lround(v * k)); };
    const int x = scale(r.X, f.Width);
    const int y = scale(r.Y, f.Height);
    return {x, y, scale(r.X + r.Width, f.Width) - x, scale(r.Y + r.Height, f.Height) - y};
}

Rectangle ZoomRectangle(Size image, Size client) {
    if (image.Width <= 0 || image.Height <= 0)
        return {};
    // Integer arithmetic: the side that limits the picture fills the client area exactly, and the
    // other is rounded, so a square picture stays square at every scale.
    auto ratio = [](long a, long b, long c) { return static_cast<int>((2 * a * b + c) / (2 * c)); };
    int w = client.Width;
    int h = client.Height;
    if (static_cast<long>(client.Width) * image.Height >
        static_cast<long>(client.Height) * image.Width)
        w = ratio(image.Width, client.Height, image.Height);
    else
        h = ratio(image.Height, client.Width, image.Width);
    return {(client.Width - w) / 2, (client.Height - h) / 2, w, h};
}

std::vector<Control*> TabOrder(const std::vector<Control*>& controls) {
    std::vector<Control*> order;
    std::copy_if(controls.begin(), controls.end(), std::back_inserter(order),
                 [](const Control* c) { return c->TakesFocus(); });
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->GetTabIndex() < b->GetTabIndex();
    });
    return order;
}

} // namespace platform
