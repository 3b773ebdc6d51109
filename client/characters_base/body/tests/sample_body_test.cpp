#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider_fallback.h"
#include "client/characters_base/body/body_assets.h"
#include "client/characters_base/body/body_builder_mesh.h"
#include "client/characters_base/motion/character_animation_services.h"
#include "client/engine_bridge/bundle_adapters.h"
#include "client/engine_bridge/tests/support/engine_world.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/object_template.h"
#include "client/world/content_assets.h"
#include "client/world/world_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/window/gl_device.h"
#include "engine/window/surfaceless_context.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;
constexpr const char* kSampleCharacter = "c4a1e7d2f3b54a6c8d9e0f1a2b3c4d50";

std::string Logged(const korv::MemoryLogger& logger) {
    std::string all;
    for (const auto& entry : logger.Entries()) all += entry.text + "\n";
    return all;
}

// A headless world over the committed package's bundles (drawing on a surfaceless GL context when
// one can be made), its types and asset kinds registered as the client does.
struct PackageWorld {
    std::string pixelsMissing = engine::window::SurfacelessContext::Unavailable();
    std::unique_ptr<engine::window::SurfacelessContext> context;
    std::unique_ptr<engine::window::GlDevice> device;
    std::unique_ptr<testing::EngineWorld> engine;

    PackageWorld() {
        engine::host::HostOptions options;
        if (pixelsMissing.empty()) {
            context = std::make_unique<engine::window::SurfacelessContext>();
            device = std::make_unique<engine::window::GlDevice>(*context);
            options.device = device.get();
        }
        engine = std::make_unique<testing::EngineWorld>(engine::assets::BundleContents{}, options);
        GuiContext::Install(GuiContext::Of(engine->host()));
        const fs::path package = engine->world.PackageFolder();
        fs::create_directories(package);
        fs::copy(engine::testing::SourceTree() / "content" / "b", package / "b", fs::copy_options::recursive);
        engine::content::ContentTypes& types = engine->host().Types();
        RegisterWorldTypes(types);
        RegisterCharacterTypes(types);
        auto decoders = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
        RegisterVisualsAssetKinds(*decoders);
        RegisterObjectTemplateAssetKind(*decoders);
        RegisterCharacterAssetKinds(*decoders);
        RegisterBundleAssetKinds(types, decoders);
        auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
        EXPECT_TRUE(quarnel::bundler::Bundler::Initialize(provider).IsCompleted());
    }
    ~PackageWorld() {
        BodyBuilderConfig::ReplaceInstance(nullptr);
        GuiContext::Install(nullptr);
        engine.reset();
    }

    // Frames until the body no longer waits for its assets.
    void Settle(const BodyBuilderMesh& body) {
        engine->FramesUntil([&] { return !body.waitingForAssets(); }, "the body's assets");
    }
};

// The shipped sample character, its template loaded from the package and instantiated: its body
// (the female body type, a braid, a blouse, pants and a coloured coat) is built once the body
// builder asset and the visuals have loaded: the body and the two accessories as three submeshes
// over the doll's six vertices and three each, the coat's drawn with its colour scheme. Without
// GL the build cannot read its pixels back: it logs why and the display keeps the sample mesh.
TEST(SampleCharacter, BuildsItsBodyOnceTheBundleAssetsHaveLoaded) {
    PackageWorld w;
    const ObjectTemplateReference reference(*korv::Guid::TryParse(kSampleCharacter));
    korv::Task<std::shared_ptr<engine::core::SceneObject>> load = reference.Load(true);
    w.engine->FramesUntil([&] { return load.IsCompleted(); }, "the template");
    const std::shared_ptr<engine::core::SceneObject> templ = load.GetResult();
    ASSERT_NE(templ, nullptr);
    // Copied below an inactive holder, so that the scene's rig is on the display and the animator
    // before the body is created.
    engine::core::SceneObject& holder = w.engine->host().Table().Create("Holder");
    holder.SetActive(false);
    engine::core::SceneObject& object = w.engine->host().Table().Instantiate(*templ, &holder, false);
    BodyBuilderMesh* body = object.Get<BodyBuilderMesh>();
    ASSERT_NE(body, nullptr);
    auto* display = object.Get<engine::render::SkinnedMeshDisplay>();
    ASSERT_EQ(body->target.Get(), display) << "the copy's target is its own display";
    auto* animator = object.Get<engine::anim::AnimationPlayer>();
    const auto sceneRig = std::make_shared<engine::render::Rig>();
    display->rig = sceneRig;
    animator->loadedRig = sceneRig;
    const engine::render::Mesh* sampleMesh = display->sharedMesh;
    holder.SetActive(true);
    w.Settle(*body);

    if (!w.pixelsMissing.empty()) {
        EXPECT_TRUE(w.engine->logger->Contains("the body cannot be built")) << "no GL: " << w.pixelsMissing;
        EXPECT_EQ(display->sharedMesh, sampleMesh);
        GTEST_SKIP() << "no surfaceless GL: " << w.pixelsMissing;
    }
    ASSERT_NE(body->mainMesh, nullptr);
    EXPECT_EQ(display->sharedMesh, body->mainMesh.get());
    EXPECT_EQ(body->mainMesh->SubMeshCount(), 3);
    EXPECT_EQ(body->mainMesh->VertexCount(), 12);
    ASSERT_EQ(display->materials.size(), 3u);
    EXPECT_EQ(display->materials[0]->GetTexture("_MainTex"), body->mainTexture.get());
    EXPECT_FALSE(display->materials[1]->Has(engine::render::PropertyId("_P0"))) << "the braid is plain";
    EXPECT_TRUE(display->materials[2]->Has(engine::render::PropertyId("_P0"))) << "the coat is coloured";
    EXPECT_EQ(display->rig, sceneRig) << "a body type without a rig keeps the scene's";
    EXPECT_EQ(animator->loadedRig, sceneRig);
    engine::core::DestroyNow(&holder);
}

// A body whose file names what the bundles cannot give logs its cause and leaves its display as
// it was (no mesh, no materials); the cases differ only in the sample's parameters.
TEST(SampleCharacter, ABodyThatCannotBeBuiltLogsWhyAndLeavesItsDisplay) {
    struct Case {
        const char* name;
        const char* parameters;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown body type", R"({"mainBody": "Nobody", "clothes": []})", "no body type \"Nobody\""},
        {"missing visual", R"({"mainBody": "FemaleWhite", "clothes": ["c4a7b0d1e2f3405162738495a6b7c8ff"]})",
         "the body cannot be built"},
        {"not a clothing", R"({"mainBody": "FemaleWhite", "clothes": ["c4a1e7d2f3b54a6c8d9e0f1a2b3c4d52"]})",
         "the body cannot be built"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackageWorld w;
        const std::string scene = std::string(R"({"type": "Scene", "objects": [{"id": 1, "name": "Body", "active": true,
            "components": [{"type": "SkinnedMeshDisplay", "id": 2},
                           {"type": "BodyBuilderMesh", "id": 3, "fields": {"target": {"ref": 2}, "parameters": )") +
                                  c.parameters + "}}], \"children\": []}]}";
        const auto read = engine::content::ReadTree(w.engine->host().Types(), scene, "body", w.engine->host().Table());
        ASSERT_TRUE(read.warnings.empty()) << read.warnings.front();
        ASSERT_EQ(read.roots.size(), 1u);
        BodyBuilderMesh& body = *read.roots[0]->Get<BodyBuilderMesh>();
        w.Settle(body);
        EXPECT_TRUE(w.engine->logger->Contains(c.logged)) << Logged(*w.engine->logger);
        const auto* display = read.roots[0]->Get<engine::render::SkinnedMeshDisplay>();
        EXPECT_EQ(display->sharedMesh, nullptr);
        EXPECT_TRUE(display->materials.empty());
    }
}

}  // namespace
}  // namespace tamrows::client
