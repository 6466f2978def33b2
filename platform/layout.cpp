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

namespace {

bool SharesRows(const Rectangle& a, const Rectangle& b) {
    return a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

// How far right the text may reach: the nearest control that starts right of its left edge in
// the rows it takes, else the window's edge.
int RightLimit(const Rectangle& text, const std::vector<Rectangle>& others, int client_width) {
    int limit = client_width;
    for (const Rectangle& other : others)
        if (SharesRows(text, other) && other.X > text.X)
            limit = std::min(limit, other.X);
    return limit;
}

// How far left the text may go: the nearest control that ends left of it in its rows, else 0.
int LeftLimit(const Rectangle& text, const std::vector<Rectangle>& others) {
    int limit = 0;
    for (const Rectangle& other : others)
        if (SharesRows(text, other) && other.X + other.Width <= text.X)
            limit = std::max(limit, other.X + other.Width);
    return limit;
}

// Takes one blank out of the longest run of blanks in `text`; false when no run is longer than
// one blank.
bool DropABlank(std::string& text) {
    std::size_t longest_at = 0, longest = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = std::min(text.find_first_not_of(' ', i), text.size());
        if (end - i > longest) {
            longest_at = i;
            longest = end - i;
        }
        i = end == i ? i + 1 : end;
    }
    if (longest < 2)
        return false;
    text.erase(longest_at, 1);
    return true;
}

} // namespace

FittedLabel FitLabel(const std::string& text, Point at, const std::vector<Rectangle>& others,
                     int client_width, const std::function<Size(const std::string&)>& measure) {
    FittedLabel fitted{text, {at.X, at.Y, 0, 0}};
    Size size = measure(text);
    fitted.bounds.Width = size.Width;
    fitted.bounds.Height = size.Height;
    const int right = RightLimit(fitted.bounds, others, client_width);
    while (at.X + fitted.bounds.Width > right && DropABlank(fitted.text))
        fitted.bounds.Width = measure(fitted.text).Width;
    if (at.X + fitted.bounds.Width > right)
        fitted.bounds.X = std::max(LeftLimit(fitted.bounds, others), right - fitted.bounds.Width);
    return fitted;
}

int MessageLineWidth(int screen_width) {
    return std::min(screen_width / 2, 400);
}

namespace {

// The word cut after each separator; the last part has none.
std::vector<std::string> PathParts(const std::string& word) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = word.find_first_of("/\\", start)) != std::string::npos;
         start = end + 1)
        parts.push_back(word.substr(start, end + 1 - start));
    if (start < word.size())
        parts.push_back(word.substr(start));
    return parts;
}

// The word as lines no wider than `width`: whole parts while they fit, letters of a part that
// does not.
std::string BreakWord(const std::string& word, int width,
                      const std::function<int(const std::string&)>& measure) {
    std::string broken, line;
    const auto end_line = [&] {
        broken += broken.empty() ? line : "\n" + line;
        line.clear();
    };
    for (const std::string& part : PathParts(word)) {
        if (!line.empty() && measure(line + part) > width)
            end_line();
        for (std::size_t i = 0; i < part.size();) {
            std::size_t next = i + 1;
            while (next < part.size() && (static_cast<unsigned char>(part[next]) & 0xC0) == 0x80)
                ++next;
            const std::string letter = part.substr(i, next - i);
            if (!line.empty() && measure(line + letter) > width)
                end_line();
            line += letter;
            i = next;
        }
    }
    end_line();
    return broken;
}

} // namespace

std::string BreakLongWords(const std::string& text, int width,
                           const std::function<int(const std::string&)>& measure) {
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \n", i), text.size());
        if (end == i) {
            result += text[i++];
            continue;
        }
        const std::string word = text.substr(i, end - i);
        result += measure(word) <= width ? word : BreakWord(word, width, measure);
        i = end;
    }
    return result;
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
