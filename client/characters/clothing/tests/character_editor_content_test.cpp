/*
 * Packs the repository's sample bundles into a temporary world, opens the avatar editor from them
 * and compares the loaded screen with what the client code relies on. The fixture registers the
 * component types, copies and packs the bundles and starts the Bundler, in that order, and takes
 * the global state down again afterwards. The test then loads the editor by stepping frames, so a
 * content change that breaks a reference, a tab or the handle's target fails here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider_fallback.h"
#include "client/bundles/directory_bundle_loader.h"
#include "client/characters_base/body/body_assets.h"
#include "client/characters/avatar/avatar_services.h"
#include "client/characters_base/body/body_builder_config.h"
#include "client/characters/clothing/character_editor_rotation_handle.h"
#include "client/characters/clothing/character_editor_screen.h"
#include "client/characters/clothing/character_services.h"
#include "client/engine_bridge/bundle_adapters.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/widget_types.h"
#include "engine/core/tests/support/source_tree.h"
#include "tools/contentpack/content_pack.h"

namespace tamrows::client::testing {
namespace {

namespace fs = std::filesystem;
using configs::ClothingGroupType;
using quarnel::bundler::Bundler;

// The sample content packed into a screen world's package, read over the GUI's, the widgets', the
// avatar's (with the clothing cells and tabs) and the clothing features' component types.
class CharacterEditorContentTest : public ::testing::Test {
protected:
    // Types come first, then the package, then the decoders, and the Bundler last, since it reads
    // what the earlier steps prepared. A failed ASSERT here skips the test body, but TearDown
    // still runs.
    void SetUp() override {
        RegisterGuiTypes(world.gui.host().Types());
        RegisterGuiWidgetTypes(world.gui.host().Types());
        RegisterAvatarTypes(world.gui.host().Types());
        RegisterClothingTypes(world.gui.host().Types());
        // The screens' bundles of the sample content; the world scenes stay out (they start the
        // world's own loads).
        const fs::path content = world.gui.engine.world.Root() / "content";
        // Created first because fs::copy does not make missing parent folders.
        fs::create_directories(content / "bundles");
        for (const auto& bundle : fs::directory_iterator(engine::testing::SourceTree() / "content" / "bundles")) {
            const std::string name = bundle.path().filename().string();
            // rfind with position 0 can match only at the start, so this is a prefix test:
            // "world_x" is skipped, "my_world_x" is not.
            if (name.rfind("world_", 0) == 0 || name == "home_decor") continue;
            // Without the recursive option a bundle folder is copied with the files directly in
            // it, and nested folders are left out.
            fs::copy(bundle.path(), content / "bundles" / name);
        }
        const auto packed = tools::PackContent(content, world.gui.engine.world.PackageFolder(), false);
        // Any packing problem stops the setup here and prints the first one, before it can turn up
        // later as a load that never ends.
        ASSERT_TRUE(packed.problems.empty()) << packed.problems.front().ToString();
        auto decoders = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
        RegisterCharacterAssetKinds(*decoders);
        RegisterBundleAssetKinds(world.gui.host().Types(), decoders);
        provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
        // Nothing steps frames during the setup, so the initialization has to be complete as soon
        // as it returns.
        ASSERT_TRUE(Bundler::Initialize(provider).IsCompleted());
    }
    void TearDown() override {
        // The config instance and the Bundler are global and outlive the fixture, so both are
        // reset here for the next test. The config goes while the Bundler is still up.
        BodyBuilderConfig::ReplaceInstance(nullptr);
        Bundler::Cleanup();
    }

    ScreenWorld world;
    std::shared_ptr<quarnel::bundler::providers::BundlerProviderFallback> provider;
};

// The sample editor loads from its bundle and opens on the body-and-name tab's neighbour with its
// five tabs, four body types, a name field of 20 characters and the rotation handle on its preview.
TEST_F(CharacterEditorContentTest, TheSampleEditorLoadsWithItsTabsBodyTypesNameFieldAndHandle) {
    korv::Task<CharacterEditorScreen*> shown = CharacterEditorScreen::Show(false, nullptr).ShowTask();
    // The load advances with the frames, so the result may be read only after this wait.
    world.gui.engine.FramesUntil([&] { return shown.IsCompleted(); }, "the editor's load");
    CharacterEditorScreen* screen = shown.GetResult();
    ASSERT_NE(screen, nullptr);
    // The task completes before the screen counts as fully opened; these frames let the opening
    // finish.
    world.gui.Frames(120);
    if (!screen->IsFullyOpened()) {
        // Puts the logged warnings and errors into the test output before the ASSERT below ends
        // the test, since that ASSERT alone would not tell why the screen stayed shut.
        for (const auto& entry : world.gui.engine.logger->Entries()) {
            if (entry.level != korv::MemoryLogger::Level::Info) ADD_FAILURE() << entry.text;
        }
    }
    ASSERT_TRUE(screen->IsFullyOpened());

    std::vector<ClothingGroupType> tabs;
    for (const ClothingGroupView* tab : screen->clothingGroups.Elements()) tabs.push_back(tab->group);
    // The order matters as well as the set: None is the body-and-name tab, and the opening tab is
    // checked by its index below.
    EXPECT_EQ(tabs, (std::vector<ClothingGroupType>{ClothingGroupType::None, ClothingGroupType::Hairs, ClothingGroupType::Shirt,
                                                     ClothingGroupType::FaceAccessory, ClothingGroupType::Hat}));
    // Index 1 is Hairs, the tab after the body-and-name one.
    EXPECT_EQ(screen->selectedGroup.selected(), screen->clothingGroups.Elements()[1]);
    ASSERT_EQ(screen->bodyTypes.Elements().size(), 4u);
    for (const CharacterEditorBodyTypeView* view : screen->bodyTypes.Elements()) {
        EXPECT_NE(view->icon->sprite, nullptr) << "the body builder's base sprite of each body type";
    }
    ASSERT_NE(screen->playerName.Get(), nullptr);
    EXPECT_EQ(screen->playerName->characterLimit, 20u);
    EXPECT_TRUE(screen->playerName->validator) << "the name rules are installed";
    EXPECT_EQ(CharacterEditorScreen::KeyClass().fields.size(), 4u);
    // Compares the key's debug value, not the shown text, so the check does not depend on the
    // language.
    EXPECT_EQ(screen->saveButtonText->text()->keySource()->debugValue(), "Save");
    const auto* handle = screen->Owner().FindInChildren<CharacterEditorRotationHandle>(true);
    ASSERT_NE(handle, nullptr);
    // The handle must turn this screen's own preview, so the target is compared by identity.
    EXPECT_EQ(handle->target.Get(), screen->avatarView.Get());
    EXPECT_EQ(handle->rotation(), -20);

    screen->Close();
    world.gui.engine.FramesUntil([&] { return !screen->visible(); }, "the editor's close");
}

}  // namespace
}  // namespace tamrows::client::testing
