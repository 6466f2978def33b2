#include "settings/selectors.h"

namespace Korvo_settings {

const std::array<Selector, selector_count>& selectors() {
    // Texts are UTF-8; the element lines are plain ASCII. Note the different value scales:
    // shadows count "Откл." as 0 and "Низкие" as 1, the others start at "Низкие" = 0.
    static const std::array<Selector, selector_count> table{{
        {"shadow_enable",
         "Тени",
         {"Откл.", "Низкие", "Высокие", "Очень высокие"},
         unset_text,
         {{unset_text, R"(    <ShadowQuality value="0" />)"},
          {"Откл.", R"(    <ShadowQuality value="0" />)"},
          {"Низкие", R"(    <ShadowQuality value="1" />)"},
          {"Высокие", R"(    <ShadowQuality value="2" />)"},
          {"Очень высокие", R"(    <ShadowQuality value="3" />)"}}},
        {"grass",
         "Трава",
         {"Низкие", "Высокие", "Очень высокие", "Ультра"},
         unset_text,
         {{unset_text, R"(    <GrassQuality value="0" />)"},
          {"Низкие", R"(    <GrassQuality value="0" />)"},
          {"Высокие", R"(    <GrassQuality value="1" />)"},
          {"Очень высокие", R"(    <GrassQuality value="2" />)"},
          {"Ультра", R"(    <GrassQuality value="3" />)"}}},
        {"texture",
         "Текстуры",
         {"Низкие", "Высокие", "Очень высокие"},
         unset_text,
         {{unset_text, R"(    <TextureQuality value="0" />)"},
          {"Низкие", R"(    <TextureQuality value="0" />)"},
          {"Высокие", R"(    <TextureQuality value="1" />)"},
          {"Очень высокие", R"(    <TextureQuality value="2" />)"}}},
        {"water",
         "Вода",
         {"Низкие", "Высокие", "Очень высокие"},
         unset_text,
         {{unset_text, R"(    <WaterQuality value="0" />)"},
          {"Низкие", R"(    <WaterQuality value="0" />)"},
          {"Высокие", R"(    <WaterQuality value="1" />)"},
          {"Очень высокие", R"(    <WaterQuality value="2" />)"}}},
        // vsync starts on its first option and has no unset text.
        {"vsync",
         "Вер.синхр.",
         {"Откл.", "Вкл", "50%"},
         "Откл.",
         {{"Откл.", R"(    <VSync value="0" />)"},
          {"Вкл", R"(    <VSync value="1" />)"},
          {"50%", R"(    <VSync value="2" />)"}}},
        {"directx",
         "DirectX версия",
         {"10", "10.1", "11"},
         unset_text,
         {{unset_text, R"(    <DX_Version value="0" />)"},
          {"10", R"(    <DX_Version value="0" />)"},
          {"10.1", R"(    <DX_Version value="1" />)"},
          {"11", R"(    <DX_Version value="2" />)"}}},
    }};
    return table;
}

std::optional<std::string_view> line_for(SelectorId id, std::string_view text) {
    for (const auto& row : selectors().at(id).accepted)
        if (row.text == text)
            return row.element_line;
    return std::nullopt;
}

} // namespace Korvo_settings
