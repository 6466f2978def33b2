#include "platform/layout.h"

#include <algorithm>
#include <cmath>

namespace platform {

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
    const double k = std::min(static_cast<double>(client.Width) / image.Width,
                              static_cast<double>(client.Height) / image.Height);
    const int w = static_cast<int>(image.Width * k);
    const int h = static_cast<int>(image.Height * k);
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

std::vector<Control*> Form::TabOrder() const {
    return platform::TabOrder(controls_);
}

} // namespace platform
