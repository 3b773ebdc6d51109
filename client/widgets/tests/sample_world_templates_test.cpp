/*
 * Spawns each world widget through its production call and checks that a live copy of the sample
 * package's template comes back, filled with the given data. The fixture copies the package into
 * the test world's folder, registers the component types and asset kinds, and only then starts the
 * bundle provider that reads it. The test runs a table of uses: a spawn function returns the
 * copy's object, shared checks look at its name and activity, and a check function looks at its
 * parts. The log is searched at the end, because a template that loads with faults may still yield
 * an object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider_fallback.h"
#include "client/engine_bridge/bundle_adapters.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/object_template.h"
#include "client/samples/sample_main_screen_icon.h"
#include "client/samples/sample_screens.h"
#include "client/samples/sample_timed_entity.h"
#include "client/widgets/tooltips/floating_icon.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/widgets/progress_bar_tooltip.h"
#include "client/widgets/tooltip_icons.h"
#include "client/widgets/widget_types.h"
#include "client/presentation/main_audio.h"
#include "client/world/content_assets.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/entity/world_ui.h"
#include "client/world/guidance/quest_highlight_registry.h"
#include "engine/core/tests/support/source_tree.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;
using engine::core::Component;
using engine::core::SceneObject;
using korv::localization::LString;
using testing::EntityWorld;

// Whether `object` is `root` or lies below it.
bool IsBelow(const SceneObject* object, const SceneObject& root) {
    // The walk starts at the object itself, so a root counts as below itself, and a null object
    // gives false.
    for (; object != nullptr; object = object->Parent()) {
        if (object == &root) return true;
    }
    return false;
}

// Passes null through, so that a spawn that yields nothing reaches the table loop as null and
// fails there under the name of its use.
SceneObject* OwnerOf(Component* component) { return component != nullptr ? &component->Owner() : nullptr; }

// An entity world whose bundles are the committed sample package, read by the fallback provider
// with the client's asset kinds and the component types of the GUI, its widgets and the samples.
class SampleWorldTemplatesTest : public ::testing::Test {
protected:
    SampleWorldTemplatesTest() {
        // The package has to be in the world's folder before the provider is initialized further
        // down.
        const fs::path package = w.world.engine.world.PackageFolder();
        fs::create_directories(package);
        fs::copy(engine::testing::SourceTree() / "content" / "b", package / "b", fs::copy_options::recursive);
        // Types and asset kinds are registered ahead of any loading: a component whose type is
        // unknown at that time is read as a placeholder and the expected component would not be
        // found.
        engine::content::ContentTypes& types = w.world.host().Types();
        RegisterGuiTypes(types);
        RegisterPresentationTypes(types);
        RegisterGuiWidgetTypes(types);
        RegisterGuiSampleTypes(types);
        auto decoders = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
        RegisterVisualsAssetKinds(*decoders);
        RegisterObjectTemplateAssetKind(*decoders);
        RegisterBundleAssetKinds(types, decoders);
        // Clears content held from an earlier test, so that the instance the test fetches belongs
        // to this world's package. The destructor clears it again for the tests that follow.
        GlobalContent::Install(nullptr);
        auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
        // Initialization is expected to be complete on return, so no frames are run for it.
        EXPECT_TRUE(quarnel::bundler::Bundler::Initialize(provider).IsCompleted());
        // The timer starts when the entity is attached, so the timed component has to be on the
        // object before Attach.
        timed = &entity.Owner().Add<SampleTimedEntity>();
        w.Attach(entity);
        w.world.Frames();
    }
    ~SampleWorldTemplatesTest() override { GlobalContent::Install(nullptr); }

    // The world is declared before the entity because the entity reference is initialized from it.
    EntityWorld w;
    EntityController& entity = w.Entity("Farm", SceneId{7});
    SampleTimedEntity* timed = nullptr;
};

// Each use of a template the sample global content names gets a live copy of the shipped template
// (its root's name, its own parts) with the data set, and no use falls back or warns.
TEST_F(SampleWorldTemplatesTest, EachWorldUseCopiesTheShippedTemplate) {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    ASSERT_NE(content, nullptr);
    SceneObject& icons = w.world.table().Create("Main screen icons");
    engine::core::ObjectRef<SampleMainScreenIcon> heldIcon;
    // Borrowed from the content, which the shared pointer above keeps alive until the test ends.
    // The cases compare this pointer, so a copied or substituted sprite would not match.
    const engine::render::Sprite* sprite = content->giftIcon.get();
    // Spawning and checking are separate functions so that the loop can test for null, the root's
    // name and activity before a check dereferences the copy's component.
    struct Case {
        const char* use;
        const char* root;
        // The copy's object, or null.
        std::function<SceneObject*()> spawn;
        // Checks the copy's data and parts.
        std::function<void(SceneObject&)> check;
    };
    const Case cases[] = {
        {"SpawnFloatingText", "Floating Text",
         [&] { return OwnerOf(FloatingText::SpawnFloatingText(entity, LString::FromText("Hello"), false, 0, false)); },
         [&](SceneObject& shown) {
             FloatingText& text = *shown.Get<FloatingText>();
             ASSERT_NE(text.text.Get(), nullptr);
             EXPECT_TRUE(IsBelow(&text.text->Owner(), shown));
             w.world.Frames(2);
             ASSERT_NE(text.text->text(), nullptr);
             EXPECT_EQ(text.text->text()->ToString(), "Hello");
         }},
        {"SpawnFloatingIcon", "Floating Icon",
         [&] { return OwnerOf(FloatingIcon::SpawnFloatingIcon(entity, sprite, 0)); },
         [&](SceneObject& shown) {
             FloatingIcon& icon = *shown.Get<FloatingIcon>();
             ASSERT_NE(icon.icon.Get(), nullptr);
             EXPECT_TRUE(IsBelow(&icon.icon->Owner(), shown));
             EXPECT_EQ(icon.icon->sprite, sprite);
         }},
        {"SetIcons", "TooltipIcons",
         [&] { return OwnerOf(entity.ui().SetIcons(std::vector<const engine::render::Sprite*>{sprite, sprite})); },
         [&](SceneObject& shown) {
             TooltipIcons& row = *shown.Get<TooltipIcons>();
             ASSERT_EQ(row.iconsList.itemsCount(), 2);
             // Each element has to lie under the copy; elements added to the kept template's list
             // would fail here.
             for (int i = 0; i < 2; ++i) EXPECT_TRUE(IsBelow(&row.iconsList.GetElement(i)->Owner(), shown)) << i;
         }},
        {"the progress bar tooltip", "Progress Bar Tooltip",
         [&]() -> SceneObject* {
             // The shared pointer keeps the template alive while the raw tooltip pointer taken
             // from it is passed to SetContent. What SetContent returns is the shown tooltip, and
             // only that one is given the timer.
             const std::shared_ptr<SceneObject> templ = GlobalContent::LoadedTemplate(content->progressBarTooltip, "progressBarTooltip");
             const ProgressBarTooltip* tooltip = templ != nullptr ? templ->Get<ProgressBarTooltip>() : nullptr;
             if (tooltip == nullptr) return nullptr;
             ProgressBarTooltip* shown = entity.ui().SetContent(tooltip, true, false);
             if (shown != nullptr) shown->SetData(*timed);
             return OwnerOf(shown);
         },
         [&](SceneObject& shown) {
             ProgressBarTooltip& tooltip = *shown.Get<ProgressBarTooltip>();
             EXPECT_EQ(tooltip.provider(), timed);
             ASSERT_NE(tooltip.progressBar.bar.Get(), nullptr);
             ASSERT_NE(tooltip.progressBar.text.Get(), nullptr);
             EXPECT_TRUE(IsBelow(&tooltip.progressBar.bar->Owner(), shown));
             w.world.Frames(2);
             // 0.1 is the floor of the bar's ordinary mapping, and a bar with nothing left is at
             // 0, so a value above 0.1 needs time remaining. Half left would be 0.1 + 0.9 × 0.5 =
             // 0.55.
             EXPECT_GT(tooltip.progressBar.anchorValue(), 0.1f) << "half the timer is left";
             EXPECT_FALSE(tooltip.progressBar.text->RawText().empty()) << "the time left is written";
         }},
        {"the quest highlight's marker", "Quest Highlight",
         [&] { return QuestHighlightRegistry::CreateHighlight(entity, nullptr); },
         [&](SceneObject& marker) {
             EXPECT_EQ(marker.Parent(), &entity.Owner()) << "the marker rides on its entity";
             // Must stop the check when the count is wrong, since front() on an empty list is
             // undefined.
             ASSERT_EQ(marker.Children().size(), 1u);
             EXPECT_EQ(marker.Children().front()->name, "Marker");
         }},
        {"SpawnSpecialIcon", "Sample Main Screen Icon",
         [&] { return OwnerOf(CustomizableMainScreenIcon::SpawnSpecialIcon(icons, heldIcon, 12)); },
         [&](SceneObject& shown) {
             SampleMainScreenIcon& icon = *shown.Get<SampleMainScreenIcon>();
             // The spawn call also fills the caller's reference, which has to name the same
             // component as the returned copy.
             EXPECT_EQ(heldIcon.Get(), &icon);
             EXPECT_EQ(shown.Parent(), &icons);
             EXPECT_EQ(icon.count, 12);
             ASSERT_NE(icon.flyTarget.Get(), nullptr);
             EXPECT_TRUE(IsBelow(&icon.flyTarget->Owner(), shown));
             ASSERT_NE(icon.counter.Get(), nullptr);
             EXPECT_EQ(icon.counter->RawText(), "12");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        SceneObject* shown = c.spawn();
        ASSERT_NE(shown, nullptr) << "the shipped template is at hand and has the expected component";
        EXPECT_EQ(shown->name, c.root);
        EXPECT_TRUE(shown->ActiveInHierarchy()) << "a live copy, not the kept template";
        // A failed ASSERT inside a check returns from that lambda only, so the remaining uses are
        // still tried; a failed ASSERT in this loop ends the whole test.
        c.check(*shown);
    }
    EXPECT_FALSE(w.world.Logged("[GlobalContent]"));
    // The shipped special icons also hold the features' own icons, whose component types live
    // above this floor: here they load as placeholders. Any other template warning is a fault.
    const std::vector<std::string> featureIcons = {"TimerGiftHudIcon", "MerchantHudIcon"};
    for (const korv::MemoryLogger::Entry& entry : w.world.engine.logger->Entries()) {
        // Entries without the template tag are passed over, so unrelated log lines do not fail the
        // test.
        if (entry.text.find("[ObjectTemplate]") == std::string::npos) continue;
        // The exemption matches the complete message with the quoted type name. A feature icon
        // that fails in another way, or another unknown type, still fails the test.
        const bool featureIcon = std::any_of(featureIcons.begin(), featureIcons.end(), [&entry](const std::string& type) {
            return entry.text.find("unknown component type \"" + type + "\"") != std::string::npos;
        });
        EXPECT_TRUE(featureIcon) << entry.text;
    }
}

}  // namespace
}  // namespace tamrows::client
