#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "client/characters_base/body/body_builder_config.h"
#include "client/engine_bridge/tests/support/engine_world.h"
#include "engine/render/shader.h"
#include "engine/window/gl_device.h"
#include "engine/window/surfaceless_context.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::testing {

// A small doll of four vertices from the top down (heights 2, 1.5, 1 and 0.5), two triangles.
engine::render::Mesh MakeDoll(std::string name = "doll");
// A texture of one colour.
std::shared_ptr<engine::render::Texture> SolidTexture(std::string name, int width, int height, engine::math::Color32 colour);

// A headless engine world, drawing on a surfaceless GL context when `pixels` asks for it and one
// can be made (pixelsMissing then says why not), with a body builder asset installed: the doll,
// an alpha-blending textureBlend, one female and one male body type over the doll (black 4 × 4
// texture, the doll's mesh with a blend shape), and clothing visuals the asset loader hands out
// by GUID, each load finished at once or held until Release. Main thread.
class BodyWorld {
public:
    explicit BodyWorld(bool pixels = false);
    ~BodyWorld();

    // A clothing visual the loader hands out under `guid`; held ones wait for Release.
    void Visual(const std::string& guid, std::shared_ptr<BodyBuilderClothing> clothing, bool held = false);
    void Release(const std::string& guid);
    // Runs frames until the task ends (failing after maxFrames); its result.
    template <class T>
    T Run(korv::Task<T> task, int maxFrames = 600) {
        engine->FramesUntil([&] { return task.IsCompleted(); }, "task", static_cast<std::uint64_t>(maxFrames));
        return task.GetResult();
    }
    bool Logged(const std::string& text) const { return engine->logger->Contains(text); }

    std::string pixelsMissing;
    std::unique_ptr<engine::window::SurfacelessContext> context;
    std::unique_ptr<engine::window::GlDevice> device;
    std::unique_ptr<EngineWorld> engine;
    engine::render::Shader blendShader;
    std::shared_ptr<BodyBuilderConfig> config = std::make_shared<BodyBuilderConfig>();
    std::map<std::string, std::shared_ptr<BodyBuilderClothing>> visuals;
    std::map<std::string, korv::TaskCompletionSource<std::shared_ptr<void>>> held;
    std::vector<std::string> loaded;
};

}  // namespace tamrows::client::testing
