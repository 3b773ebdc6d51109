/*
 * Checks sample content files against the real reader and the registered widget types. The test
 * reads the templates into one stage, copies each tooltip or icon row found there and checks that
 * the references of the copy lead to objects below the copy. It then parses the sample global
 * content, which has to name the same icon row, and feeds the parser broken variants that it must
 * refuse.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/gui/core/tests/support/source_file.h"
#include "client/gui/core/gui_context.h"
#include "client/widgets/tooltips/entity_cost_tooltip.h"
#include "client/widgets/tooltips/tests/support/tooltip_stage.h"
#include "client/widgets/tooltips/timer_tooltip.h"
#include "client/widgets/tooltips/tool_tip_like.h"
#include "client/widgets/tooltip_icons.h"
#include "client/widgets/widget_types.h"
#include "client/visuals/content/global_content.h"
#include "engine/content/content_error.h"
#include "engine/content/tree_reader.h"

namespace tamrows::client::testing {
namespace {

namespace fs = std::filesystem;
using engine::core::SceneObject;

std::string Read(const fs::path& file) { return ReadSourceFile(file); }

// The sample cost, timer and icon row templates read without a warning, and copies of them
// point at their own parts; the sample global content names the icon row as its first skin.
TEST(EntityTooltipTemplates, SampleTemplatesReadCleanlyAndTheirCopiesKeepTheirOwnParts) {
    TooltipStage stage;
    // Both registrations come before ReadTree, which is handed this type table to build the
    // components from.
    RegisterGuiTypes(stage.world.host().Types());
    RegisterGuiWidgetTypes(stage.world.host().Types());
    const char* files[] = {"entity_cost_tooltip/5e7a1b2c3d4e4f50a1b2c3d4e5f6a701.scene",
                           "timer_tooltip/5e7a1b2c3d4e4f50a1b2c3d4e5f6a702.scene",
                           "core/5e7a1b2c3d4e4f50a1b2c3d4e5f6a703.json"};
    for (const char* name : files) {
        const std::string file = std::string("content/bundles/") + name;
        SCOPED_TRACE(file);
        const std::string text = Read(file);
        // Stops at an unreadable or empty file, with its path in the trace, before the reader can
        // report something less clear.
        ASSERT_FALSE(text.empty());
        const auto read = engine::content::ReadTree(stage.world.host().Types(), text, file, stage.world.table(), stage.canvas);
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        ASSERT_EQ(read.roots.size(), 1u);
    }
    stage.Frames();

    auto* cost = stage.canvas->FindInChildren<EntityCostTooltip>(true);
    ASSERT_NE(cost, nullptr);
    SceneObject& costCopy = stage.world.table().Instantiate(cost->Owner(), stage.canvas);
    // A reference still pointing into the template would lie outside costCopy, and a change to one
    // tooltip would then show up in another.
    EXPECT_TRUE(IsSelfOrBelow(&costCopy.Get<EntityCostTooltip>()->cost->Owner(), costCopy));

    auto* timer = stage.canvas->FindInChildren<TimerTooltip>(true);
    ASSERT_NE(timer, nullptr);
    SceneObject& timerCopy = stage.world.table().Instantiate(timer->Owner(), stage.canvas);
    TimerTooltip& timerTooltip = *timerCopy.Get<TimerTooltip>();
    // The list's container counts as a part too: elements added under the template's container
    // would not appear in the copy.
    for (const SceneObject* part : {&timerTooltip.header->Owner(), &timerTooltip.message->Owner(), &timerTooltip.timer->Owner(),
                                    timerTooltip.items.container()}) {
        EXPECT_TRUE(IsSelfOrBelow(part, timerCopy)) << part->name;
    }

    auto* row = stage.canvas->FindInChildren<TooltipIcons>(true);
    ASSERT_NE(row, nullptr);
    SceneObject& rowCopy = stage.world.table().Instantiate(row->Owner(), stage.canvas);
    rowCopy.SetActive(true);
    TooltipIcons& icons = *rowCopy.Get<TooltipIcons>();
    // Two entries without sprite or text are enough to make the list build two elements, and they
    // need no assets. The count is asserted first because the loop below dereferences both
    // elements.
    icons.SetData(std::vector<TooltipIcons::SpriteText>{{nullptr, nullptr}, {nullptr, nullptr}});
    ASSERT_EQ(icons.iconsList.itemsCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(IsSelfOrBelow(&icons.iconsList.GetElement(i)->Owner(), rowCopy)) << i;
    EXPECT_TRUE(IsSelfOrBelow(icons.helpIcon.Get(), rowCopy));

    const auto content = GlobalContent::FromJson(Read("content/bundles/core/b7c1d2e3f4a5468798a9b0c1d2e3f401.json"));
    // One row for each skin the world's overhead icons use (the sample gives the six the same template).
    ASSERT_EQ(content->worldUiIconLists.size(), 6u);
    for (const auto& list : content->worldUiIconLists) {
        // Parsing the guid and writing it out again gives Guid's own spelling, so the comparison
        // does not depend on how the literal is written. It is the guid of the icon row file read
        // above.
        EXPECT_EQ(list.guid(), korv::Guid::Parse("5e7a1b2c3d4e4f50a1b2c3d4e5f6a703").ToString());
    }
    // In turn: a bare string where an object is expected, a guid that does not parse, and an
    // object in place of the array. Each has to throw instead of yielding a content with missing
    // rows.
    for (const char* broken : {R"({"worldUiIconLists": ["5e7a1b2c3d4e4f50a1b2c3d4e5f6a703"]})",
                               R"({"worldUiIconLists": [{"guid": "not a guid"}]})", R"({"worldUiIconLists": {}})"}) {
        EXPECT_THROW(GlobalContent::FromJson(broken), engine::content::ContentError) << broken;
    }
}

}  // namespace
}  // namespace tamrows::client::testing
