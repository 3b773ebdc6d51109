/*
 * Drives a grid layout and a size fitter with limits on a stage built afresh for each case. A test
 * sets the component's fields first and then runs a layout pass or asks the grid for its sizes,
 * since the checks read what that step computed. Positions reduces the children to plain values
 * that compare with a literal list.
 */
#include "client/gui/components/custom_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/tests/support/ui_stage.h"
#include "engine/ui/ui_layout.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2;
using engine::ui::UiRect;

// A canvas with a 300 × 200 group; children pivoted at their top-left corner, so their anchored
// positions read as (x, −y) from the group's top-left corner.
struct GridStage : engine::ui::testing::UiStage {
    engine::ui::Canvas& canvas = AddCanvas();
    UiRect& group = AddRect(canvas.Owner(), "Group", {300, 200});
    std::vector<UiRect*> AddChildren(int n) {
        std::vector<UiRect*> children;
        for (int i = 0; i < n; ++i) {
            UiRect& child = AddRect(group.Owner(), "Child" + std::to_string(i), {10, 10});
            child.pivot = {0, 1};
            children.push_back(&child);
        }
        return children;
    }
};

std::vector<Vector2> Positions(const std::vector<UiRect*>& rects) {
    std::vector<Vector2> out;
    for (const UiRect* r : rects) out.push_back(r->anchoredPosition);
    return out;
}

TEST(CustomLayoutsTest, GridAlignsItsIncompleteLastRow) {
    struct Case {
        int alignment;
        bool reserve;
        std::vector<Vector2> expected;
    };
    // Values 4, 0 and 2 put the short row in the middle, at the left and at the right. The group
    // is 300 wide, so two cells of 100 leave 100 free: 4 shifts them by 50, 2 by the full 100 and
    // 0 not at all.
    const Case cases[] = {
        // Centred: the two cells of the second row move by half a free cell.
        {4, true, {{0, 0}, {100, 0}, {200, 0}, {50, -100}, {150, -100}}},
        {0, true, {{0, 0}, {100, 0}, {200, 0}, {0, -100}, {100, -100}}},
        {2, true, {{0, 0}, {100, 0}, {200, 0}, {100, -100}, {200, -100}}},
        // Not reserving the whole width: the block is as wide as three cells anyway.
        {4, false, {{0, 0}, {100, 0}, {200, 0}, {50, -100}, {150, -100}}},
    };
    for (const Case& c : cases) {
        GridStage stage;
        const std::vector<UiRect*> children = stage.AddChildren(5);
        auto& grid = stage.group.Owner().Add<CustomGridLayout>();
        grid.columns = 3;
        grid.childAlignment = c.alignment;
        grid.reserveSpaceForWholeWidth = c.reserve;
        engine::ui::UiLayout::Run();
        EXPECT_EQ(Positions(children), c.expected) << c.alignment;
        // The children start 10 wide, so 100 shows that the grid resizes them to the cell and does
        // not just place them.
        EXPECT_FLOAT_EQ(children[4]->rect().width, 100);
    }
}

TEST(CustomLayoutsTest, GridSizesCountSpacingAndTheColumnsInUse) {
    struct Case {
        int children;
        bool reserve;
        float width, height;
    };
    // 3 columns of 100 with 10 between; rows of 50 with 5 between.
    for (const Case c : {Case{5, true, 320, 105}, Case{2, false, 210, 50}, Case{0, true, 320, 50}}) {
        // Five children need 3 × 100 + 2 × 10 = 320 across and 2 × 50 + 5 = 105 down. Two without
        // the reserve take 2 × 100 + 10 = 210. An empty grid with the reserve still asks for 320
        // and the height of one row.
        GridStage stage;
        stage.AddChildren(c.children);
        auto& grid = stage.group.Owner().Add<CustomGridLayout>();
        grid.columns = 3;
        grid.cellSize = {100, 50};
        grid.spacing = {10, 5};
        grid.reserveSpaceForWholeWidth = c.reserve;
        grid.CalculateInput(engine::ui::Axis::Horizontal);
        grid.CalculateInput(engine::ui::Axis::Vertical);
        EXPECT_FLOAT_EQ(grid.Sizes(engine::ui::Axis::Horizontal).preferred, c.width) << c.children;
        EXPECT_FLOAT_EQ(grid.Sizes(engine::ui::Axis::Vertical).preferred, c.height) << c.children;
    }
}

TEST(CustomLayoutsTest, AnIgnoredChildIsLeftOutOfTheGrid) {
    GridStage stage;
    const std::vector<UiRect*> children = stage.AddChildren(3);
    children[0]->Owner().Add<LayoutIgnore>();
    // No cell starts at this place, so an untouched child can be told from one put in the first
    // cell. The other two close up into the first two cells.
    children[0]->anchoredPosition = {7, 7};
    auto& grid = stage.group.Owner().Add<CustomGridLayout>();
    grid.columns = 3;
    engine::ui::UiLayout::Run();
    EXPECT_EQ(Positions(children), (std::vector<Vector2>{{7, 7}, {0, 0}, {100, 0}}));
}

TEST(CustomLayoutsTest, LimitedFitterClampsThePreferredSize) {
    struct Case {
        float preferred, min, max, expected;
    };
    // 500 is cut to the maximum of 300, 100 is raised to the minimum of 150, and 200 lies within
    // its limits and stays. INFINITY leaves the width without an upper limit.
    for (const Case c : {Case{500, 0, 300, 300}, Case{100, 150, INFINITY, 150}, Case{200, 100, 300, 200}}) {
        GridStage stage;
        auto& hints = stage.group.Owner().Add<engine::ui::LayoutHints>();
        hints.SetPreferred({c.preferred, 40});
        auto& fitter = stage.group.Owner().Add<ContentSizeFitterWithLimits>();
        fitter.minHorizontal = c.min;
        fitter.maxHorizontal = c.max;
        engine::ui::UiLayout::Run();
        EXPECT_FLOAT_EQ(stage.group.rect().width, c.expected) << c.preferred;
        EXPECT_FLOAT_EQ(stage.group.rect().height, 40) << c.preferred;
    }
}

}  // namespace
}  // namespace tamrows::client::testing
