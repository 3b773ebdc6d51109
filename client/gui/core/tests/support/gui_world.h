#pragma once

#include <string>

#include "client/engine_bridge/tests/support/engine_world.h"
#include "engine/core/scene_object.h"

namespace tamrows::client::testing {

// A headless engine world with the client adapters and the GUI context installed (the tween
// engine's step included); everything is put back on destruction. Main thread.
class GuiWorld {
public:
    explicit GuiWorld(engine::host::HostOptions options = {});
    // Over a package of `resources` (built-in scenes and assets).
    explicit GuiWorld(engine::assets::BundleContents resources, engine::host::HostOptions options = {});
    ~GuiWorld();

    engine::host::Host& host() { return engine.host(); }
    // A new root object (or a child of `parent`) of the active scene.
    engine::core::SceneObject& Object(std::string name, engine::core::SceneObject* parent = nullptr);
    // Runs `frames` frames of 1/60 s.
    void Frames(int frames = 1);

    EngineWorld engine;
};

}  // namespace tamrows::client::testing
