#pragma once

#include <map>
#include <memory>
#include <string>

#include "client/world/scenery/scene_preset_manager.h"
#include "client/world/scenery/scene_preset_player.h"
#include "client/world/tests/support/world.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/view/camera.h"

namespace tamrows::client::testing {

inline constexpr const char* kStormGuid = "6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a90";
inline constexpr const char* kStormMaterial = "0a1b2c3d-0000-4000-8000-000000000001";
inline constexpr const char* kSunMaterial = "0a1b2c3d-0000-4000-8000-000000000002";

// A preset named `name` with the post-processing material of that GUID text (none: without).
std::shared_ptr<configs::ScenePreset> Preset(const char* name, const char* material = nullptr);

// The test world with the client's pipeline settings, a scene "Storm" (kStormGuid) whose GameScene
// authors a shaking preset over kStormMaterial, the materials kStormMaterial (lighting) and
// kSunMaterial served to the player, and the weather objects: a preset manager over its player,
// whose lighting camera is `lighting`. Everything is put back on destruction. Main thread.
struct PresetWorld {
    PresetWorld();
    ~PresetWorld();
    // Runs frames until a cross-fade has ended (2 s at most).
    void Settle() { world.Frames(130); }
    // The pipeline's post-processing material.
    const engine::render::Material* Pipeline() const;

    World world;
    std::map<std::string, engine::render::Material> materials;
    engine::core::SceneObject& globals;
    ScenePresetPlayer& player;
    ScenePresetManager& manager;
    engine::view::Camera& lighting;
};

}  // namespace tamrows::client::testing
