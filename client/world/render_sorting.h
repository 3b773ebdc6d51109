#pragma once

#include "engine/content/asset_reference.h"

namespace tamrows::client {

// The layers the world's visuals and ray casts agree on (those of the project's "project.json").
struct RenderSorting {
    // The "WorldUI" layer: world-anchored UI, which wins taps over world objects of equal priority.
    static constexpr int RenderWorldUI = 5;
    // The layers ray casts see by default: every layer but "Unpicked" (layer 1).
    static constexpr engine::content::LayerSet DefaultRaycastLayers{0xFFFFFFFDu};
};

}  // namespace tamrows::client
