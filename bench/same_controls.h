#pragma once

// The program's window as a plain table: its fifteen controls with their texts, items and places
// at the design font (a 6 x 13 character cell), for the floors that build the same window straight
// on their toolkit. What the floors leave out is what the program adds: the picture, the icon, its
// own layer over the toolkit and the screen-reader names.

#include "settings/selectors.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

enum class Kind { Label, List, Button };
// How a label fills its rectangle: the window's colour, white with black text, or not at all.
enum class Fill { Window, White, None };

struct Box {
    int x, y, width, height;
};

struct Piece {
    Kind kind;
    std::string text;
    Box at;
    Fill fill = Fill::Window;
    std::vector<std::string_view> items = {};
};

inline constexpr int client_width = 546;
inline constexpr int client_height = 176;

// In the program's stacking order, first on top. Labels size themselves to their text.
inline std::vector<Piece> SameControls() {
    using namespace Korvo_settings;
    const auto caption = [](SelectorId id, Box at, Fill fill = Fill::Window) {
        return Piece{Kind::Label, std::string(selectors()[id].caption), at, fill};
    };
    const auto list = [](SelectorId id, Box at) {
        const Selector& s = selectors()[id];
        return Piece{Kind::List,
                     std::string(s.initial_text),
                     at,
                     Fill::Window,
                     {s.options.begin(), s.options.end()}};
    };
    const std::string footer = "Для Korvo" + std::string(74, ' ') + "korvo_settings v.1.0";
    return {
        {Kind::Button, "О программе", {407, 146, 128, 23}},
        list(directx, {372, 92, 163, 21}),
        caption(directx, {285, 95, 81, 13}),
        list(vsync, {71, 95, 156, 21}),
        caption(vsync, {8, 95, 61, 13}),
        {Kind::Label, footer, {8, 151, 386, 13}, Fill::None},
        {Kind::Button, "Сохранить", {407, 119, 128, 23}},
        list(water, {372, 57, 163, 21}),
        list(grass, {372, 13, 163, 21}),
        caption(water, {328, 57, 32, 13}, Fill::White),
        caption(grass, {328, 13, 38, 13}, Fill::White),
        list(texture, {71, 57, 156, 21}),
        caption(texture, {8, 57, 56, 13}),
        list(shadow_enable, {71, 13, 156, 21}),
        caption(shadow_enable, {8, 13, 32, 13}),
    };
}

// The control that has the keyboard as the window opens, the first of the program's tab order:
// water's list (the four lists of the first two rows share a tab index, and among them the one
// added first comes first).
inline constexpr std::size_t first_focus = 7;

// Scales a design rectangle to a font whose 52 Latin letters measure `letters_width` by
// `line_height`, as the program's forms do: the average letter width rounded to whole pixels,
// both edges scaled and rounded.
inline Box Scale(Box r, int letters_width, int line_height) {
    const double fx = ((letters_width / 26 + 1) / 2) / 6.0;
    const double fy = line_height / 13.0;
    const auto s = [](int v, double k) { return static_cast<int>(std::lround(v * k)); };
    const int x = s(r.x, fx), y = s(r.y, fy);
    return {x, y, s(r.x + r.width, fx) - x, s(r.y + r.height, fy) - y};
}

} // namespace bench
