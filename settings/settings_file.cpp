#include "settings/settings_file.h"

#include <variant>

namespace Korvo_settings {
namespace {

// A template line is either fixed text or the slot of one selector.
using Line = std::variant<std::string_view, SelectorId>;

// The game's file, line by line, without terminators. Odd-looking lines (the blanks around "="
// in LodScale, Shadow_SplitZEnd's "890000", DX_Version inside <graphics>, VSync inside <video>,
// the fixed video card) are what the game's own file holds: keep them exactly.
constexpr std::array<Line, 72> file_template{
    Line{R"(<?xml version="1.0" encoding="UTF-8"?>)"},
    Line{std::string_view{}}, // 2: empty, ends in the one bare LF
    Line{R"(<Settings>)"},
    Line{R"(  <version value="27" />)"},
    Line{R"(  <configSource>SMC_AUTO</configSource>)"},
    Line{R"(  <graphics>)"},
    Line{R"(    <Tessellation value="0" />)"},
    Line{R"(    <LodScale value = "0.000000" />)"},
    Line{R"(    <PedLodBias value="0.000000" />)"},
    Line{R"(    <VehicleLodBias value="0.000000" />)"},
    Line{shadow_enable},
    Line{R"(    <ReflectionQuality value="0" />)"},
    Line{R"(    <ReflectionMSAA value="0" />)"},
    Line{R"(    <SSAO value="0" />)"},
    Line{R"(    <AnisotropicFiltering value="0" />)"},
    Line{R"(    <MSAA value="0" />)"},
    Line{R"(    <MSAAFragments value="0" />)"},
    Line{R"(    <MSAAQuality value="0" />)"},
    Line{texture},
    Line{R"(    <ParticleQuality value="0" />)"},
    Line{water},
    Line{grass},
    Line{R"(    <ShaderQuality value="0" />)"},
    Line{R"(    <Shadow_SoftShadows value="0" />)"},
    Line{R"(    <UltraShadows_Enabled value="false" />)"},
    Line{R"(    <Shadow_ParticleShadows value="false" />)"},
    Line{R"(    <Shadow_Distance value="1.000000" />)"},
    Line{R"(    <Shadow_LongShadows value="false" />)"},
    Line{R"(    <Shadow_SplitZStart value="0.930000" />)"},
    Line{R"(    <Shadow_SplitZEnd value="890000" />)"},
    Line{R"(    <Shadow_aircraftExpWeight value="0.990000" />)"},
    Line{R"(    <Shadow_DisableScreenSizeCheck value="false" />)"},
    Line{R"(    <Reflection_MipBlur value="false" />)"},
    Line{R"(    <FXAA_Enabled value="false" />)"},
    Line{R"(    <TXAA_Enabled value="false" />)"},
    Line{R"(    <Lighting_FogVolumes value="false" />)"},
    Line{R"(    <Shader_SSA value="false" />)"},
    Line{directx},
    Line{R"(    <CityDensity value="0.500000" />)"},
    Line{R"(    <PedVarietyMultiplier value="0.000000" />)"},
    Line{R"(    <VehicleVarietyMultiplier value="0.000000" />)"},
    Line{R"(    <PostFX value="0" />)"},
    Line{R"(    <DoF value="false" />)"},
    Line{R"(    <HdStreamingInFlight value="false" />)"},
    Line{R"(    <MaxLodScale value="0.000000" />)"},
    Line{R"(    <MotionBlurStrength value="0.000000" />)"},
    Line{R"(  </graphics>)"},
    Line{R"(  <system>)"},
    Line{R"(    <numBytesPerReplayBlock value="9000000" />)"},
    Line{R"(    <numReplayBlocks value="36" />)"},
    Line{R"(    <maxSizeOfStreamingReplay value="1024" />)"},
    Line{R"(    <maxFileStoreSize value="65536" />)"},
    Line{R"(  </system>)"},
    Line{R"(  <audio>)"},
    Line{R"(    <Audio3d value="false" />)"},
    Line{R"(  </audio>)"},
    Line{R"(  <video>)"},
    Line{R"(    <AdapterIndex value="0" />)"},
    Line{R"(    <OutputIndex value="0" />)"},
    Line{R"(    <ScreenWidth value="1024" />)"},
    Line{R"(    <ScreenHeight value="768" />)"},
    Line{R"(    <RefreshRate value="60" />)"},
    Line{R"(    <Windowed value="0" />)"},
    Line{vsync},
    Line{R"(    <Stereo value="0" />)"},
    Line{R"(    <Convergence value="0.100000" />)"},
    Line{R"(    <Separation value="0.000000" />)"},
    Line{R"(    <PauseOnFocusLoss value="1" />)"},
    Line{R"(    <AspectRatio value="0" />)"},
    Line{R"(  </video>)"},
    Line{
        R"(  <VideoCardDescription>AMD Radeon HD 6570 (AMD Radeon HD 6570)</VideoCardDescription>)"},
    Line{R"(</Settings>)"},
};

} // namespace

std::string settings_file_bytes(const SelectorTexts& texts) {
    std::string out;
    out.reserve(3200);
    for (std::size_t i = 0; i < file_template.size(); ++i) {
        if (const auto* id = std::get_if<SelectorId>(&file_template[i])) {
            // A text the selector does not accept leaves its slot empty; the line stays, so the
            // file keeps its 72 lines.
            if (auto line = line_for(*id, texts[*id]))
                out += *line;
        } else {
            out += std::get<std::string_view>(file_template[i]);
        }
        // Line 2 ends in a bare LF, every other line (the last one too) in CR LF.
        out += i == 1 ? "\n" : "\r\n";
    }
    return out;
}

} // namespace Korvo_settings
