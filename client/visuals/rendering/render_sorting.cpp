/*
 * Keeps one process-wide state holding layer names, the default ray-cast mask and an optional
 * table built from them. Get fills the table when it is absent, and Use replaces the inputs and
 * drops it, so the next Get resolves the names again. Sorting layers and property ids are read
 * while filling, so a later change of sorting layers shows up only after another Use.
 */
#include "client/visuals/rendering/render_sorting.h"

#include <array>
#include <optional>
#include <string>

#include "engine/render/shader.h"
#include "engine/render/sorting_layers.h"
#include "engine/view/project_settings.h"

namespace tamrows::client {
namespace {

using engine::render::PropertyId;

// The game's layers in "project.json" order: what the table falls back on without the host's.
constexpr std::array<std::string_view, 8> kGameLayers = {"Default", "Unpicked", "Selection", "UI",
                                                         "Lighting", "WorldUI", "Character", "Water"};

struct State {
    std::array<std::string, engine::view::Layers::kCount> layers;
    // Bit 1 is clear: 0xFFFFFFFD leaves out index 1, which is "Unpicked" in the game's own list.
    engine::content::LayerSet raycast{0xFFFFFFFDu};
    std::optional<RenderSorting> table;
};

State& Current() {
    // Seeds the game's list once, so Get works even when Use was not called before; slots from 8
    // on stay empty.
    static State state = [] {
        State s;
        for (std::size_t i = 0; i < kGameLayers.size(); ++i) s.layers[i] = kGameLayers[i];
        return s;
    }();
    return state;
}

// The first slot with the name wins; -1 means that no slot has it.
int LayerIndex(const State& state, std::string_view name) {
    for (int i = 0; i < engine::view::Layers::kCount; ++i) {
        if (state.layers[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

RenderSorting Fill(const State& state) {
    RenderSorting t{};
    const engine::render::SortingLayers& sorting = engine::render::SortingLayers::Current();
    t.SortingBackground = sorting.IdOf("Background");
    t.SortingDefault = sorting.IdOf("Default");
    t.SortingWorldUI = sorting.IdOf("WorldUI");
    t.SortingSelection = sorting.IdOf("Selection");
    t.RenderDefault = LayerIndex(state, "Default");
    t.RenderSelection = LayerIndex(state, "Selection");
    t.RenderUI = LayerIndex(state, "UI");
    t.RenderLighting = LayerIndex(state, "Lighting");
    t.RenderWorldUI = LayerIndex(state, "WorldUI");
    t.RenderCharacter = LayerIndex(state, "Character");
    // With "Character" at index 6 the mask is ~(1u << 6) = 0xFFFFFFBF. A missing layer has index
    // -1, which must not be used as a shift count, so nothing is masked out then.
    t.RenderMaskNoCharacters = {t.RenderCharacter < 0 ? 0xFFFFFFFFu : ~(1u << t.RenderCharacter)};
    t.DefaultRaycastLayers = state.raycast;
    t.ShaderPropertyMainTex = PropertyId("_MainTex");
    t.ShaderPropertyMainTexSt = PropertyId("_MainTex_ST");
    t.ShaderPropertyColor = PropertyId("_Color");
    t.ShaderPropertyOutlineColor = PropertyId("_OutlineColor");
    t.ShaderProperyHasBlink = PropertyId("HAS_BLINK");
    t.ShaderPropertyBlinkColor = PropertyId("_BlinkColor");
    t.ShaderPropertyOutline = PropertyId("_Outline");
    t.ShaderPropertyZOffset = PropertyId("_ZOffset");
    t.ShaderPropertyBlinkFrequency = PropertyId("_BlinkFrequency");
    t.ShaderPropertyMaskTex = PropertyId("_MaskTex");
    t.ShaderPropertyUnderTex = PropertyId("_UnderTex");
    t.ShaderPropertyP0 = PropertyId("_P0");
    t.ShaderPropertyP1 = PropertyId("_P1");
    t.ShaderPropertyP2 = PropertyId("_P2");
    t.ShaderPropertyP3 = PropertyId("_P3");
    t.ShaderPropertyP4 = PropertyId("_P4");
    t.ShaderPropertyColor2 = PropertyId("_Color2");
    t.ShaderPropertyProperties = PropertyId("_Properties");
    t.ShaderPropertyProperties2 = PropertyId("_Properties2");
    t.ShaderPropertyUVCenter = PropertyId("_UVCenter");
    t.ShaderPropertySpeed = PropertyId("_Speed");
    t.ShaderPropertySplatCount = PropertyId("_SplatCount");
    t.ShaderPropertySplat = PropertyId("_Splat");
    t.ShaderPropertyWeatherParams = PropertyId("_WeatherParams");
    t.ShaderPropertyGain = PropertyId("_Gain");
    t.ShaderPropertyOffset = PropertyId("_Offset");
    t.ShaderPropertyColorMod = PropertyId("_ColorMod");
    t.ShaderPropertyLighting = PropertyId("_Lighting");
    t.ShaderPropertyLightingTexture = PropertyId("_LightingTexture");
    t.ShaderPropertyStrength = PropertyId("_Strength");
    t.ShaderPropertySaturation = PropertyId("_Saturation");
    t.ShaderPropertyObjectToWorld = PropertyId("_ObjectToWorld");
    return t;
}

}  // namespace

// The reference points into the optional, so it must not be kept across a call of Use, which
// destroys the table.
const RenderSorting& RenderSorting::Get() {
    State& state = Current();
    if (!state.table) state.table = Fill(state);
    return *state.table;
}

// Names are copied into the state's own strings; null restores the game's list and mask.
void RenderSorting::Use(const engine::view::Layers* layers) {
    State& state = Current();
    state.raycast = layers != nullptr ? layers->RayCastLayers() : engine::content::LayerSet{0xFFFFFFFDu};
    for (int i = 0; i < engine::view::Layers::kCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (layers != nullptr) {
            state.layers[index] = layers->Name(i);
        } else {
            // Slots past the game's eight are emptied, otherwise names from an earlier host would
            // still be found.
            state.layers[index] = index < kGameLayers.size() ? std::string(kGameLayers[index]) : std::string();
        }
    }
    // Dropping the table instead of filling it here lets sorting layers that are set up before the
    // next Get count too.
    state.table.reset();
}

}  // namespace tamrows::client
