/*
 * Checks that a world UI holder builds its container from the template named by the global
 * content, and that it falls back to a bare container with a warning when the template cannot be
 * used. The fixture puts sample bundles into the world's package folder, registers the asset kinds
 * and then initializes the bundler, so content is read from those bundles. The failure cases
 * install content of their own with a bad reference. Installed content is shared by the whole
 * process, so the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider_fallback.h"
#include "client/engine_bridge/bundle_adapters.h"
#include "client/gui/core/object_template.h"
#include "client/world/content_assets.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/entity/world_ui.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;
using testing::EntityWorld;

// The sample's world UI template, and its global content (an asset that is no template).
constexpr const char* kWorldUi = "b7c1d2e3-f4a5-4687-98a9-b0c1d2e3f403";
constexpr const char* kGlobalContent = "b7c1d2e3-f4a5-4687-98a9-b0c1d2e3f401";

// A spawned target at the origin; these tests look at how the container is made, not at where it
// shows.
class PointTarget : public IWorldUiTarget {
public:
    engine::math::Vector3 uiPivot() const override { return {}; }
    ObjectSpawnState spawnType() const override { return ObjectSpawnState::Spawned; }
};

// An entity world whose bundles are the committed sample package, read by the fallback provider
// through the engine's bundle archives, with the client's asset kinds.
class WorldUiTemplateTest : public ::testing::Test {
protected:
    WorldUiTemplateTest() {
        // The files have to be in the package folder before the bundler is initialized at the end
        // of this constructor.
        const fs::path package = w.world.engine.world.PackageFolder();
        fs::create_directories(package);
        fs::copy(engine::testing::SourceTree() / "content" / "b", package / "b", fs::copy_options::recursive);
        auto decoders = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
        // The client's kinds are added to the decoders before these are passed on for registration
        // with the host's types.
        RegisterVisualsAssetKinds(*decoders);
        RegisterObjectTemplateAssetKind(*decoders);
        RegisterBundleAssetKinds(w.world.host().Types(), decoders);
        // Content installed by an earlier test would otherwise be what Instance returns, and the
        // bundles would not be tried.
        GlobalContent::Install(nullptr);
        auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
        // Initialization has to be complete when the call returns, because nothing here waits for
        // it or runs a frame.
        EXPECT_TRUE(quarnel::bundler::Bundler::Initialize(provider).IsCompleted());
    }
    ~WorldUiTemplateTest() override { GlobalContent::Install(nullptr); }

    EntityWorld w;
};

TEST_F(WorldUiTemplateTest, TheSampleContentsWorldUiTemplateBuildsTheContainers) {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    ASSERT_NE(content, nullptr);
    // Makes sure that the sample content still refers to the expected template; the names checked
    // below depend on it.
    EXPECT_EQ(content->worldUIPrototype.guid(), kWorldUi);
    // The holders keep to these targets, so the targets are declared first and are destroyed last.
    PointTarget first, second;
    WorldUIHolder a(first), b(second);
    WorldUIRoot* container = a.GetContainer(false);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Owner().name, "World UI") << "the template's copy, not the bare container";
    EXPECT_NE(container->Owner().Get<engine::ui::UiRect>(), nullptr);
    EXPECT_EQ(container->Owner().Parent(), w.worldUiCanvas);
    EXPECT_TRUE(container->Owner().ActiveInHierarchy());
    EXPECT_EQ(container->target(), &first);
    WorldUIRoot* other = b.GetContainer(false);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, container) << "each holder gets its own copy";
    EXPECT_EQ(other->Owner().name, "World UI");
    // A fallback would have logged a warning with this prefix, so its absence confirms that both
    // copies came from the template.
    EXPECT_FALSE(w.world.Logged("[GlobalContent]"));
}

// A template that does not load, names another asset or has no container root leaves the holder a
// bare container, with a warning that names the member and why.
TEST_F(WorldUiTemplateTest, AMissingOrBrokenTemplateFallsBackToABareContainerWithAWarning) {
    // Shows that the bundles do load, so the warnings below come from the bad references and not
    // from missing content.
    const std::shared_ptr<GlobalContent> loaded = GlobalContent::Instance();
    ASSERT_NE(loaded, nullptr);
    // An object without a WorldUIRoot, used by the last case: it loads as a template but cannot
    // serve as a container.
    engine::core::SceneObject& plain = w.world.table().Create("Plain template");
    plain.SetActive(false);
    struct Case {
        const char* guid;
        const char* warning;
    };
    const Case cases[] = {
        {"0e0e0e0e-0000-4000-8000-000000000001", "[GlobalContent] The template worldUIPrototype 0e0e0e0e-0000-4000-8000-000000000001 did not load"},
        {kGlobalContent, "[GlobalContent] The template worldUIPrototype b7c1d2e3-f4a5-4687-98a9-b0c1d2e3f401 names no object template"},
        {nullptr, "[GlobalContent] The template worldUIPrototype Plain template carries no WorldUIRoot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        auto content = std::make_shared<GlobalContent>();
        if (c.guid != nullptr) {
            content->worldUIPrototype = ObjectTemplateReference(korv::Guid::Parse(c.guid));
        } else {
            // The reference needs some valid guid, but which one does not matter, as the loader
            // below ignores it.
            content->worldUIPrototype = ObjectTemplateReference(korv::Guid::Parse("0e0e0e0e-0000-4000-8000-000000000002"));
            // This loader answers every request and stays in place until the loop is over. The
            // case has to remain the last one, since a case after it would no longer read the
            // bundles.
            AssetLoading::SetLoader([&plain](const korv::Guid&, std::type_index, bool) {
                // The shared pointer has an empty owner and merely points at the object, which the
                // table goes on owning, so releasing the pointer destroys nothing.
                return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), &plain));
            });
        }
        GlobalContent::Install(content);
        PointTarget target;
        WorldUIHolder holder(target);
        WorldUIRoot* container = holder.GetContainer(false);
        ASSERT_NE(container, nullptr);
        // The two kinds of container differ by name: "WorldUI" for the bare one, "World UI" with a
        // space for the template's copy.
        EXPECT_EQ(container->Owner().name, "WorldUI") << "the bare container";
        EXPECT_EQ(container->Owner().Parent(), w.worldUiCanvas);
        EXPECT_TRUE(w.world.Logged(c.warning));
    }
    // The loader refers to an object of this test's world, so it must not outlast the test.
    AssetLoading::SetLoader({});
}

}  // namespace
}  // namespace tamrows::client
