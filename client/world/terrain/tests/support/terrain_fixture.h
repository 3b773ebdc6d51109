#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/world/terrain/terrain_platform.h"
#include "client/world/terrain/terrain_view.h"
#include "client/world/terrain/terrain_water_surface.h"
#include "engine/core/object_table.h"
#include "engine/core/subscription.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace tamrows::client::testing {

// The bands of a wall material: TopBend, TopEdge, BottomEdge, BottomBend, PixelsPerUnit and the
// main texture's width (0: no main texture, read as a width of 0).
struct WallBands {
    float topBend = 0.1f, topEdge = 0.3f, bottomEdge = 0.7f, bottomBend = 0.9f, pixelsPerUnit = 100;
    int width = 200;
};

// A table of scene objects with a root "Scene", wall and terrain materials, builders of platforms,
// water surfaces and a terrain view (built last, since it gathers what lies below it when made),
// and the engine log's errors. Main thread.
struct TerrainFixture {
    // The materials and textures outlive the objects that draw with them.
    std::vector<std::unique_ptr<engine::render::Texture>> textures;
    std::vector<std::unique_ptr<engine::render::Material>> materials;
    engine::core::ObjectTable table;
    engine::core::SceneObject& root = table.Create("Scene");
    engine::core::SceneObject& viewObject = table.Create("Terrain", &root);
    std::vector<std::string> errors;
    engine::core::Subscription logging;

    TerrainFixture();

    // A wall material of the bands (kept by the fixture).
    const engine::render::Material& Wall(const WallBands& bands = {});
    // A terrain material of `splatCount` layers whose channel textures carry the given names
    // ("_Grass", "_Splat0", … in channel order after the base: names[0] is "_Base"'s).
    const engine::render::Material& Ground(int splatCount, const std::vector<std::string>& textureNames = {});
    // A platform object at a local position under `parent` (the view's object by default), with a
    // mesh display of `material` (none: no display).
    TerrainPlatform& AddPlatform(const std::string& name, engine::math::Vector3 localPosition,
                                 const engine::render::Material* material, engine::core::SceneObject* parent = nullptr);
    TerrainWaterSurface& AddWater(const std::string& name, engine::math::Vector3 localPosition);
    // The view, made now over what lies below its object, with a display of `material` (none: no
    // material); `configure` sets its authored fields before it is created.
    TerrainView& AddView(const engine::render::Material* material = nullptr,
                         const std::function<void(TerrainView&)>& configure = {});
};

}  // namespace tamrows::client::testing
