#pragma once

// Each selector as the window's design shows it, with every text it accepts and the element line
// each yields, written out by hand from the game's file format and the window's design, not taken
// from the program's own table: a wrong row in the program then shows up as a difference. The one
// copy of the option lists, used by the unit tests, the window tests and the fuzz target alike.

#include "settings/selectors.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct DesignedOption {
    std::string_view text;
    std::string_view line; // the element line it yields
};

struct DesignedSelector {
    Korvo_settings::SelectorId id;
    std::string_view name; // the control's name
    std::string_view caption;
    std::string_view initial_text;
    int initial_row;             // the list's row chosen when the window opens; -1: none
    std::string_view unset_line; // the line the unset text "..." yields; empty: not accepted
    std::vector<DesignedOption> options; // in list order
};

// clang-format off
inline const std::array<DesignedSelector, 6> designed_selectors{{
    {Korvo_settings::shadow_enable, "shadow_enable", "Тени", "...", -1,
     R"(    <ShadowQuality value="0" />)", {
        {"Откл.",         R"(    <ShadowQuality value="0" />)"},
        {"Низкие",        R"(    <ShadowQuality value="1" />)"},
        {"Высокие",       R"(    <ShadowQuality value="2" />)"},
        {"Очень высокие", R"(    <ShadowQuality value="3" />)"}}},
    {Korvo_settings::grass, "grass", "Трава", "...", -1,
     R"(    <GrassQuality value="0" />)", {
        {"Низкие",        R"(    <GrassQuality value="0" />)"},
        {"Высокие",       R"(    <GrassQuality value="1" />)"},
        {"Очень высокие", R"(    <GrassQuality value="2" />)"},
        {"Ультра",        R"(    <GrassQuality value="3" />)"}}},
    {Korvo_settings::texture, "texture", "Текстуры", "...", -1,
     R"(    <TextureQuality value="0" />)", {
        {"Низкие",        R"(    <TextureQuality value="0" />)"},
        {"Высокие",       R"(    <TextureQuality value="1" />)"},
        {"Очень высокие", R"(    <TextureQuality value="2" />)"}}},
    {Korvo_settings::water, "water", "Вода", "...", -1,
     R"(    <WaterQuality value="0" />)", {
        {"Низкие",        R"(    <WaterQuality value="0" />)"},
        {"Высокие",       R"(    <WaterQuality value="1" />)"},
        {"Очень высокие", R"(    <WaterQuality value="2" />)"}}},
    // vsync opens on its first option and does not accept the unset text.
    {Korvo_settings::vsync, "vsync", "Вер.синхр.", "Откл.", 0,
     "", {
        {"Откл.",         R"(    <VSync value="0" />)"},
        {"Вкл",           R"(    <VSync value="1" />)"},
        {"50%",           R"(    <VSync value="2" />)"}}},
    {Korvo_settings::directx, "directx", "DirectX версия", "...", -1,
     R"(    <DX_Version value="0" />)", {
        {"10",            R"(    <DX_Version value="0" />)"},
        {"10.1",          R"(    <DX_Version value="1" />)"},
        {"11",            R"(    <DX_Version value="2" />)"}}},
}};
// clang-format on

// A list's options as the window holds them.
inline std::vector<std::string> OptionTexts(const DesignedSelector& selector) {
    std::vector<std::string> texts;
    for (const DesignedOption& option : selector.options)
        texts.emplace_back(option.text);
    return texts;
}

struct AcceptedRow {
    Korvo_settings::SelectorId selector;
    std::string_view text;
    std::string_view line;
};

// Every text each selector accepts, the unset text first where it is accepted, then the options.
inline std::vector<AcceptedRow> AcceptedRows() {
    std::vector<AcceptedRow> rows;
    for (const DesignedSelector& selector : designed_selectors) {
        if (!selector.unset_line.empty())
            rows.push_back({selector.id, "...", selector.unset_line});
        for (const DesignedOption& option : selector.options)
            rows.push_back({selector.id, option.text, option.line});
    }
    return rows;
}
inline const std::vector<AcceptedRow> accepted_rows = AcceptedRows();

// The six slots' lines of the untouched window's file (tests/fixtures/untouched.xml), by selector.
inline constexpr std::array<std::string_view, 6> untouched_lines{
    R"(    <ShadowQuality value="0" />)",  R"(    <GrassQuality value="0" />)",
    R"(    <TextureQuality value="0" />)", R"(    <WaterQuality value="0" />)",
    R"(    <VSync value="0" />)",          R"(    <DX_Version value="0" />)",
};

// The untouched window's file with each slot's line replaced by `lines` (by selector; "" leaves the
// slot an empty line): the file any six choices must give, built without the program.
inline std::string WithSlotLines(std::string untouched,
                                 const std::array<std::string_view, 6>& lines) {
    for (std::size_t slot = 0; slot < lines.size(); ++slot) {
        const std::string from = std::string(untouched_lines[slot]) + "\r\n";
        const std::size_t at = untouched.find(from);
        if (at == std::string::npos)
            return "(the untouched file has no line " + from + ")";
        untouched.replace(at, from.size(), std::string(lines[slot]) + "\r\n");
    }
    return untouched;
}

} // namespace test_support
