#pragma once

#include <string_view>

#include "engine/content/asset_reference.h"

namespace engine::view {
class Layers;
}

namespace tamrows::client {

// The names every visual shares: sorting layers, layers, sorting orders, shader property ids and
// the global low-quality keyword. Materials provide the passes "DepthForward", "DepthBack" and
// "SRPDefaultUnlit" and read the properties named here; code names them only through this table.
// Filled on first use from the layers in use (Use) and the engine's sorting layers; a name the
// project does not define gives −1 (and an empty layer mask). Main thread.
struct RenderSorting {
    int SortingBackground = -1, SortingDefault = -1, SortingWorldUI = -1, SortingSelection = -1;
    int RenderDefault = -1, RenderSelection = -1, RenderUI = -1, RenderLighting = -1, RenderWorldUI = -1,
        RenderCharacter = -1;
    // Every layer but "Character".
    engine::content::LayerSet RenderMaskNoCharacters{0xFFFFFFFFu};
    // The layers ray casts see by default ("project.json" "rayCastLayers"; the game's own: every
    // layer but "Unpicked").
    engine::content::LayerSet DefaultRaycastLayers{0xFFFFFFFDu};

    static constexpr int OrderScreenDelta = 10;
    static constexpr int OrderWorldBlueprintToScreen = 4;
    static constexpr int OrderBackgroundTerrain = -50;
    static constexpr int OrderBackgroundUnderwater = -40;
    static constexpr int OrderBackgroundWater = -30;
    static constexpr int OrderBackgroundPatches = -20;
    static constexpr int OrderBackgroundDecals = -10;
    static constexpr int OrderBackgroundClouds = 0;
    static constexpr int OrderAbove = 10;
    static constexpr std::string_view LowQualityKeyword = "LOW_QUALITY";
    // The material keyword of the blinking effects variants.
    static constexpr std::string_view BlinkKeyword = "HAS_BLINK_ON";

    int ShaderPropertyMainTex, ShaderPropertyMainTexSt, ShaderPropertyColor, ShaderPropertyOutlineColor,
        ShaderProperyHasBlink, ShaderPropertyBlinkColor, ShaderPropertyOutline, ShaderPropertyZOffset,
        ShaderPropertyBlinkFrequency, ShaderPropertyMaskTex, ShaderPropertyUnderTex, ShaderPropertyP0,
        ShaderPropertyP1, ShaderPropertyP2, ShaderPropertyP3, ShaderPropertyP4, ShaderPropertyColor2,
        ShaderPropertyProperties, ShaderPropertyProperties2, ShaderPropertyUVCenter, ShaderPropertySpeed,
        ShaderPropertySplatCount, ShaderPropertySplat, ShaderPropertyWeatherParams, ShaderPropertyGain,
        ShaderPropertyOffset, ShaderPropertyColorMod, ShaderPropertyLighting, ShaderPropertyLightingTexture,
        ShaderPropertyStrength, ShaderPropertySaturation, ShaderPropertyObjectToWorld;

    // The table, filled on first use.
    static const RenderSorting& Get();
    // Takes the layer names of `layers` (the host's "project.json"; null: the game's own list) and
    // the engine's current sorting layers; the next Get fills the table again.
    static void Use(const engine::view::Layers* layers);
};

}  // namespace tamrows::client
