#pragma once

// Every text each selector accepts and the element line it yields, written out by hand from the
// game's file format and the window's design, not taken from the program's own table: a wrong row
// in the program then shows up as a difference. Used by the unit tests, the window tests and the
// fuzz target alike.

#include "settings/selectors.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

struct AcceptedRow {
    Korvo_settings::SelectorId selector;
    std::string_view text;
    std::string_view line;
};

// clang-format off
inline constexpr std::array<AcceptedRow, 25> accepted_rows{{
    {Korvo_settings::shadow_enable, "...",           R"(    <ShadowQuality value="0" />)"},
    {Korvo_settings::shadow_enable, "Откл.",         R"(    <ShadowQuality value="0" />)"},
    {Korvo_settings::shadow_enable, "Низкие",        R"(    <ShadowQuality value="1" />)"},
    {Korvo_settings::shadow_enable, "Высокие",       R"(    <ShadowQuality value="2" />)"},
    {Korvo_settings::shadow_enable, "Очень высокие", R"(    <ShadowQuality value="3" />)"},
    {Korvo_settings::grass,         "...",           R"(    <GrassQuality value="0" />)"},
    {Korvo_settings::grass,         "Низкие",        R"(    <GrassQuality value="0" />)"},
    {Korvo_settings::grass,         "Высокие",       R"(    <GrassQuality value="1" />)"},
    {Korvo_settings::grass,         "Очень высокие", R"(    <GrassQuality value="2" />)"},
    {Korvo_settings::grass,         "Ультра",        R"(    <GrassQuality value="3" />)"},
    {Korvo_settings::texture,       "...",           R"(    <TextureQuality value="0" />)"},
    {Korvo_settings::texture,       "Низкие",        R"(    <TextureQuality value="0" />)"},
    {Korvo_settings::texture,       "Высокие",       R"(    <TextureQuality value="1" />)"},
    {Korvo_settings::texture,       "Очень высокие", R"(    <TextureQuality value="2" />)"},
    {Korvo_settings::water,         "...",           R"(    <WaterQuality value="0" />)"},
    {Korvo_settings::water,         "Низкие",        R"(    <WaterQuality value="0" />)"},
    {Korvo_settings::water,         "Высокие",       R"(    <WaterQuality value="1" />)"},
    {Korvo_settings::water,         "Очень высокие", R"(    <WaterQuality value="2" />)"},
    {Korvo_settings::vsync,         "Откл.",         R"(    <VSync value="0" />)"},
    {Korvo_settings::vsync,         "Вкл",           R"(    <VSync value="1" />)"},
    {Korvo_settings::vsync,         "50%",           R"(    <VSync value="2" />)"},
    {Korvo_settings::directx,       "...",           R"(    <DX_Version value="0" />)"},
    {Korvo_settings::directx,       "10",            R"(    <DX_Version value="0" />)"},
    {Korvo_settings::directx,       "10.1",          R"(    <DX_Version value="1" />)"},
    {Korvo_settings::directx,       "11",            R"(    <DX_Version value="2" />)"},
}};
// clang-format on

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
