/*
 * Reads the sample tooltip templates into one stage and then opens a copy of one of them. The
 * types must be registered with the host before reading, as the reader builds components from that
 * registry. The last part checks that references inside the copy lead to the copy's own objects
 * and not back to the template's.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/gui/core/tests/support/source_file.h"
#include "client/gui/core/gui_context.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "client/widgets/tooltips/tests/support/tooltip_stage.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/widget_types.h"
#include "engine/content/tree_reader.h"

namespace tamrows::client::testing {
namespace {

namespace fs = std::filesystem;
using engine::core::SceneObject;

std::string Read(const fs::path& file) { return ReadSourceFile(file); }

// Every sample tooltip template reads without a warning; a copy of the item stack template
// points at its own panel and buttons, and the inline tooltip starts hidden.
TEST(TooltipTemplates, SampleTemplatesReadCleanlyAndTheirCopiesKeepTheirOwnParts) {
    TooltipStage stage;
    RegisterGuiTypes(stage.world.host().Types());
    RegisterGuiWidgetTypes(stage.world.host().Types());
    const char* bundles[] = {"text_tooltip",  "quest_resources_tooltip", "inline_tooltip",
                             "reward_tooltip", "inline_popup",            "item_stack_tooltip",
                             "award_tooltip", "charged_decor_tooltip",   "power_tooltip"};
    // The file name ends in the bundle's place counted from 1, so the order of the array matters:
    // "text_tooltip" at index 0 ends in 1, "power_tooltip" at index 8 in 9.
    for (int i = 0; i < 9; ++i) {
        const std::string file = std::string("content/bundles/") + bundles[i] + "/7a1c0e5d2b3f4a6e9c8d7b6a5f4e3d0" +
                                 std::to_string(i + 1) + ".scene";
        SCOPED_TRACE(file);
        const std::string text = Read(file);
        ASSERT_FALSE(text.empty());
        const auto read = engine::content::ReadTree(stage.world.host().Types(), text, file, stage.world.table(), stage.canvas);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        ASSERT_EQ(read.roots.size(), 1u);
    }
    stage.Frames();
    // The search has to include inactive objects, because this tooltip is expected to be hidden.
    auto* inlineTooltip = stage.canvas->FindInChildren<InlineTooltip>(true);
    ASSERT_NE(inlineTooltip, nullptr);
    EXPECT_FALSE(inlineTooltip->Owner().ActiveSelf());

    auto* templ = stage.canvas->FindInChildren<ItemStackTooltip>(true);
    ASSERT_NE(templ, nullptr);
    // This turns the template inactive and registers it, so ShowRaw below copies it.
    stage.UseTemplate(*templ);
    SceneObject& target = stage.Rect("Target", {0, -300}, {100, 100});
    auto* copy = UIBlueprint<>::ShowRaw<ItemStackTooltip>(stage.canvas).result.Get();
    ASSERT_NE(copy, nullptr);
    copy->SetTarget(target.Get<engine::ui::UiRect>());
    // A reference that still pointed into the template would fail here, since the template is not
    // below the copy's owner.
    for (const engine::core::SceneObject* part : {&copy->tooltip->Owner(), &copy->buy->Owner(), copy->show.Get()}) {
        EXPECT_TRUE(IsSelfOrBelow(part, copy->Owner())) << part->name;
    }
    EXPECT_EQ(copy->arrows.size(), 4u);
}

}  // namespace
}  // namespace tamrows::client::testing
