/*
 * Checks how layout groups, fitters and custom layout components place and size rects. A test
 * builds a LayoutStage, adds children and components to its objects, runs a layout phase through
 * UiLayout::Run, ForceRebuild or a frame step, and reads the outcome back from the rects. The
 * helper components take part in the same set passes, horizontal before vertical: some size or
 * place rects, others count passes, throw, or start a rebuild from inside a frame. Rows further
 * down have a more negative anchored y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/tests/support/ui_stage.h"
#include "engine/ui/ui_layout.h"

namespace engine::ui {
namespace {

using math::Vector2;
using testing::UiStage;

// A stage with a canvas and a group rect of `size` under it, children pivoted at their top-left
// corner so that their anchored positions read as (x, −y) from the group's top-left corner.
struct LayoutStage : UiStage {
    // Must be declared before group: members are initialised in declaration order, and the
    // initialiser of group uses the canvas.
    Canvas& canvas = AddCanvas();
    UiRect& group;
    explicit LayoutStage(Vector2 size = {300, 200}) : group(AddRect(canvas.Owner(), "Group", size)) {}
    std::vector<UiRect*> AddChildren(int n, Vector2 size = {100, 100}) {
        std::vector<UiRect*> children;
        for (int i = 0; i < n; ++i) {
            // The index in the name makes each child's path distinct, which the death test relies
            // on when it expects Child0 in the message.
            UiRect& child = AddRect(group.Owner(), "Child" + std::to_string(i), size);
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

// A grid whose incomplete last row follows the horizontal alignment, built on the group base.
struct AlignedLastRowGrid : LayoutGroupBase {
    int columns = 2;
    Vector2 cellSize{100, 100};
    std::vector<Axis> passes;
    void CalculateInput(Axis axis) override {
        const auto n = static_cast<int>(LaidOutChildren().size());
        // Rounds the row count up: 5 children in 3 columns give (5 - 1) / 3 + 1 = 2 rows. columns
        // must not be 0, since it is the divisor here and in SetLayout.
        const int count = axis == Axis::Horizontal ? columns : (n - 1) / columns + 1;
        const float cell = axis == Axis::Horizontal ? cellSize.x : cellSize.y;
        const float size = cell * static_cast<float>(count) + PaddingAlong(axis);
        sizes_[axis == Axis::Horizontal ? 0 : 1] = {size, size, 0};
    }
    void SetLayout(Axis axis) override {
        passes.push_back(axis);
        const std::vector<UiRect*> children = LaidOutChildren();
        const auto n = static_cast<int>(children.size());
        const float align = Alignment(axis);
        const float cell = axis == Axis::Horizontal ? cellSize.x : cellSize.y;
        // Shares out the room left beside the block. It reads back the min that CalculateInput
        // stored, so that pass has to run first for the same axis. A block larger than the group
        // makes the offset negative unless the alignment is 0 or the padding outweighs it.
        const float offset = align * (OwnSize(axis) - Sizes(axis).min) + PaddingStart(axis);
        for (int i = 0; i < n; ++i) {
            if (axis == Axis::Horizontal) {
                // Counts the free cells at the end of this child's row. With 5 children in 3
                // columns, i = 3 gives 3 * 2 - 5 = 1, while i = 0 gives 3 * 1 - 5 = -2, so full
                // rows are not shifted.
                const int empty = columns * (i / columns + 1) - n;
                const float shift = empty > 0 ? align * cell * static_cast<float>(empty) : 0;
                SetChildAlongAxis(*children[i], axis, offset + cell * static_cast<float>(i % columns) + shift, cell);
            } else {
                SetChildAlongAxis(*children[i], axis, offset + cell * static_cast<float>(i / columns), cell);
            }
        }
    }
};

// Sizes its rect to the preferred size, clamped to a minimum and maximum per axis.
struct LimitedFitter : LayoutComponent, LayoutController {
    Vector2 min{0, 0};
    // Infinity stands for no upper limit, as no finite preferred size exceeds it.
    Vector2 max{INFINITY, INFINITY};
    void SetLayout(Axis axis) override {
        UiRect& rect = *Get<UiRect>();
        // Clearing in both passes means the markers describe just the axis set last. After a full
        // layout that is the height.
        markers_.Clear();
        markers_.Drive(rect, axis == Axis::Horizontal ? kDriveSizeX : kDriveSizeY);
        const float lo = axis == Axis::Horizontal ? min.x : min.y, hi = axis == Axis::Horizontal ? max.x : max.y;
        const float preferred = Layout::Preferred(rect, axis);
        // The lower limit is tested first, so it wins for a preferred size below min even if min
        // is larger than max.
        rect.SetSizeKeepingAnchors(axis, preferred < lo ? lo : preferred > hi ? hi : preferred);
    }
};

// Counts its set passes and can throw in them.
struct CountingController : LayoutComponent, LayoutController {
    int passes = 0;
    bool fail = false;
    void SetLayout(Axis) override {
        // Counted before the throw, so a failing pass is included.
        ++passes;
        if (fail) throw std::runtime_error("broken");
    }
};

// Grows a row's preferred height and rebuilds a rect's layout at once, noting what the second row's
// position was right after and that the rebuild returned.
struct Rebuild {
    UiRect* target = nullptr;
    LayoutHints* grow = nullptr;
    const UiRect* probe = nullptr;
    // NaN compares unequal to every number, so the check on this value fails if Run was not
    // reached.
    float seen = NAN;
    bool returned = false;
    void Run() {
        // Keeps the preferred width and changes the height alone, so any movement of the probe
        // comes from the taller row.
        grow->SetPreferred({grow->preferred().x, 60});
        Layout::ForceRebuild(*target);
        seen = probe->anchoredPosition.y;
        // Set last, so it stays false if ForceRebuild throws. The hook and the controller also
        // read it to avoid a second run once one has completed.
        returned = true;
    }
};

// Rebuilds from its frame hook.
struct RebuildingHook : core::Component {
    Rebuild rebuild;
    bool armed = false;
    void OnFrame() override {
        // Does nothing until armed, which lets a test lay out once undisturbed and then trigger a
        // single rebuild in a later frame.
        if (armed && !rebuild.returned) rebuild.Run();
    }
};

// Rebuilds from its horizontal set pass, before the vertical passes of its own root have run.
struct RebuildingController : LayoutComponent, LayoutController {
    Rebuild rebuild;
    bool armed = false;
    void SetLayout(Axis axis) override {
        if (armed && axis == Axis::Horizontal && !rebuild.returned) rebuild.Run();
    }
};

TEST(LayoutGroupTest, ALimitedFitterClampsThePreferredSize) {
    struct Case {
        float preferred, min, max, expected;
    };
    // The three cases cover a size above max (500 becomes 300), one below min (100 becomes 150)
    // and one inside the range (200 stays).
    for (const Case c : {Case{500, 0, 300, 300}, Case{100, 150, INFINITY, 150}, Case{200, 100, 300, 200}}) {
        SCOPED_TRACE(c.preferred);
        LayoutStage stage;
        LayoutHints& hints = stage.group.Owner().Add<LayoutHints>();
        hints.SetPreferred({c.preferred, 40});
        LimitedFitter& fitter = stage.group.Owner().Add<LimitedFitter>();
        fitter.min.x = c.min;
        fitter.max.x = c.max;
        UiLayout::Run();
        EXPECT_FLOAT_EQ(stage.group.rect().width, c.expected);
        // The vertical limits keep their defaults of 0 and infinity, so the preferred 40 passes
        // through unchanged.
        EXPECT_FLOAT_EQ(stage.group.rect().height, 40);
        // The width was driven too, but the vertical pass cleared its marker before adding its
        // own.
        EXPECT_EQ(DriveMarkers::DrivenOf(stage.group), std::uint32_t{kDriveSizeY});
    }
}

TEST(LayoutGroupTest, AnAlignedGridCentresTheIncompleteLastRowHorizontalPassFirst) {
    LayoutStage stage;
    const std::vector<UiRect*> children = stage.AddChildren(5);
    AlignedLastRowGrid& grid = stage.group.Owner().Add<AlignedLastRowGrid>();
    grid.columns = 3;
    // Centres the block on both axes. The last row has one free cell of 100, so its two children
    // shift by 0.5 * 100 * 1 = 50.
    grid.childAlignment = 4;
    UiLayout::Run();
    // The group is 300 × 200, the block 300 × 200: only the last row moves, by half a free cell.
    const std::vector<Vector2> expected{{0, 0}, {100, 0}, {200, 0}, {50, -100}, {150, -100}};
    EXPECT_EQ(Positions(children), expected);
    EXPECT_EQ(grid.passes, (std::vector<Axis>{Axis::Horizontal, Axis::Vertical}));
}

TEST(LayoutGroupTest, AGridFillsRowByRowAndRelaysWhenItsColumnsChange) {
    const float w = 80, h = 60;
    LayoutStage stage({240, 200});
    const std::vector<UiRect*> children = stage.AddChildren(5);
    GridGroup& grid = stage.group.Owner().Add<GridGroup>();
    grid.cellSize = {w, h};
    grid.columns = 3;
    UiLayout::Run();
    EXPECT_EQ(Positions(children), (std::vector<Vector2>{{0, 0}, {w, 0}, {2 * w, 0}, {0, -h}, {w, -h}}));
    EXPECT_EQ(children[0]->rect().width, w);
    EXPECT_EQ(children[0]->rect().height, h);
    EXPECT_FLOAT_EQ(Layout::Preferred(stage.group, Axis::Vertical), 2 * h);

    // No explicit mark for rebuild follows: the next layout phase has to notice the new column
    // count by itself. Five children now need 3 rows, so the preferred height grows from 120 to
    // 180.
    grid.columns = 2;
    UiLayout::Run();
    EXPECT_EQ(Positions(children), (std::vector<Vector2>{{0, 0}, {w, 0}, {0, -h}, {w, -h}, {0, -2 * h}}));
    EXPECT_FLOAT_EQ(Layout::Preferred(stage.group, Axis::Vertical), 3 * h);
}

TEST(LayoutGroupTest, LineGroupsPlaceTheirChildren) {
    struct Case {
        const char* name;
        bool column;
        float spacing;
        bool control;
        int alignment;
        std::vector<Vector2> expected;
    };
    // A 400-wide row of 4 children 150 wide with −400 / (3 steps + 1) spacing overlaps them by 100;
    // a column of 100-high children with 10 spacing; centred, the leftover splits evenly.
    const std::vector<Case> cases{
        {"overlapping row", false, -400.0f / 4, false, 0, {{0, 0}, {50, 0}, {100, 0}, {150, 0}}},
        {"column", true, 10, false, 0, {{0, 0}, {0, -110}, {0, -220}, {0, -330}}},
        {"centred row", false, 0, false, 4, {{-100, -200}, {50, -200}, {200, -200}, {350, -200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutStage stage({400, 500});
        const std::vector<UiRect*> children = stage.AddChildren(4, {150, 100});
        // The rects keep their own sizes because control is false in all cases, so the column case
        // sets them to 100 × 100 here.
        if (c.column) {
            for (UiRect* child : children) child->sizeDelta = {100, 100};
        }
        // The casts give both branches of the conditional one common type, and the settings below
        // can then be made through the shared base.
        LineGroup& group = c.column ? static_cast<LineGroup&>(stage.group.Owner().Add<ColumnGroup>())
                                    : static_cast<LineGroup&>(stage.group.Owner().Add<RowGroup>());
        group.spacing = c.spacing;
        group.controlChildSize = {c.control, c.control};
        group.childAlignment = c.alignment;
        UiLayout::Run();
        // In the centred row the children need 4 * 150 = 600 in a width of 400, so the leftover is
        // -200 and the first child starts at -100. Vertically (500 - 100) / 2 = 200. In the
        // overlapping row the step is 150 - 100 = 50.
        EXPECT_EQ(Positions(children), c.expected);
    }
}

TEST(LayoutGroupTest, AControllingRowSharesRoomByFlexibleSizesAndSkipsIgnoredChildren) {
    LayoutStage stage({400, 100});
    const std::vector<UiRect*> children = stage.AddChildren(3);
    RowGroup& row = stage.group.Owner().Add<RowGroup>();
    row.expandChildren = {true, false};
    // Child 0 prefers 100 and takes a quarter of the 200 spare; child 2 prefers 50, takes three quarters.
    for (const int k : {0, 2}) {
        LayoutHints& hints = children[k]->Owner().Add<LayoutHints>();
        hints.SetPreferred({k == 0 ? 100.0f : 50.0f, 30});
        hints.SetFlexible({k == 0 ? 1.0f : 3.0f, 0});
    }
    children[1]->Owner().Add<LayoutHints>().SetIgnoreLayout(true);
    children[1]->anchoredPosition = {7, 7};
    // A second input on child 2 with a higher priority wins over the first one's preferred width.
    LayoutHints& strong = children[2]->Owner().Add<LayoutHints>();
    // The -1 gives no preferred height, so that axis falls back to the 30 of the weaker input
    // although this one has the higher priority.
    strong.SetPreferred({150, -1});
    strong.SetPriority(2);
    UiLayout::Run();
    EXPECT_FLOAT_EQ(Layout::Preferred(*children[2], Axis::Horizontal), 150);
    EXPECT_FLOAT_EQ(Layout::Preferred(*children[2], Axis::Vertical), 30);
    // Spare 400 − 250 = 150: a quarter to child 0, three quarters to child 2.
    EXPECT_FLOAT_EQ(children[0]->rect().width, 100 + 37.5f);
    EXPECT_FLOAT_EQ(children[2]->rect().width, 150 + 112.5f);
    // Child 2 starts right where child 0 ends, as the ignored child between them takes no room.
    // The two widths, 137.5 and 262.5, fill the 400 exactly.
    EXPECT_FLOAT_EQ(children[2]->anchoredPosition.x, 137.5f);
    EXPECT_FLOAT_EQ(children[0]->rect().height, 30);
    // An ignored child is neither moved nor marked as driven.
    EXPECT_EQ(children[1]->anchoredPosition, (Vector2{7, 7}));
    EXPECT_EQ(DriveMarkers::DrivenOf(*children[1]), 0u);
}

TEST(LayoutGroupTest, ARootDirtiedManyTimesIsLaidOutOnceAndForceRebuildRunsAtOnce) {
    LayoutStage stage;
    const std::vector<UiRect*> children = stage.AddChildren(5);
    stage.group.Owner().Add<ColumnGroup>().expandChildren = {false, false};
    CountingController& counter = stage.group.Owner().Add<CountingController>();
    UiLayout::Run();
    // Forgets the passes of the first layout, so the counts below belong to the marks that follow.
    counter.passes = 0;
    for (UiRect* child : children) Layout::MarkForRebuild(*child);
    EXPECT_TRUE(Layout::Pending());
    UiLayout::Run();
    EXPECT_EQ(counter.passes, 2);  // one root, one horizontal and one vertical pass
    UiLayout::Run();
    EXPECT_EQ(counter.passes, 2);  // nothing changed since

    // A change of a setting is seen by the next layout phase; ForceRebuild lays out at once.
    children[0]->Owner().Add<LayoutHints>().SetPreferred({10, 40});
    Layout::ForceRebuild(stage.group);
    // The other children have no hints and are 0 high here, so the second row starts at the height
    // of the first.
    EXPECT_FLOAT_EQ(children[1]->anchoredPosition.y, -40);
}

TEST(LayoutGroupTest, AHintsSetterRelaysItsColumnOnlyWhenAValueChanges) {
    LayoutStage stage({300, 400});
    const std::vector<UiRect*> children = stage.AddChildren(3);
    std::vector<LayoutHints*> hints;
    for (UiRect* child : children) {
        hints.push_back(&child->Owner().Add<LayoutHints>());
        hints.back()->SetPreferred({100, 40});
    }
    stage.group.Owner().Add<ColumnGroup>().expandChildren = {false, false};
    CountingController& counter = stage.group.Owner().Add<CountingController>();
    UiLayout::Run();
    struct Step {
        const char* what;
        std::function<void()> change;
        int passes;         // set passes of the next phase: 2 when it lays the column out
        float thirdTop;     // the third row's top
        float secondHeight; // the second row's height
    };
    // The steps build on one another, so their order matters. Setting the second row to 10 while
    // it is left out moves nothing at first, but shows up when it returns: 60 + 10 = 70. Its min
    // of 30 then beats the preferred 10, giving 60 + 30 = 90.
    const Step steps[] = {
        {"the same value again", [&] { hints[0]->SetPreferred({100, 40}); }, 0, 80, 40},
        {"a taller first row", [&] { hints[0]->SetPreferred({100, 60}); }, 2, 100, 40},
        {"the second row left out", [&] { hints[1]->SetIgnoreLayout(true); }, 2, 60, 40},
        {"a left-out row's size", [&] { hints[1]->SetPreferred({100, 10}); }, 2, 60, 40},
        {"the second row back", [&] { hints[1]->SetIgnoreLayout(false); }, 2, 70, 10},
        {"a min above the preferred size", [&] { hints[1]->SetMin({-1, 30}); }, 2, 90, 30},
        {"the second row's hints disabled", [&] { hints[1]->SetEnabled(false); }, 2, 60, 0},
        {"a disabled hint's size", [&] { hints[1]->SetPreferred({100, 50}); }, 0, 60, 0},
        {"the hints enabled again", [&] { hints[1]->SetEnabled(true); }, 2, 110, 50},
        {"a priority on the one input", [&] { hints[1]->SetPriority(5); }, 2, 110, 50},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        counter.passes = 0;
        step.change();
        UiLayout::Run();
        EXPECT_EQ(counter.passes, step.passes);
        EXPECT_FLOAT_EQ(children[2]->anchoredPosition.y, -step.thirdTop);
        // A left-out row keeps its last height of 40, because the column no longer writes to it. A
        // row whose hints are disabled still takes part, but with a height of 0.
        EXPECT_FLOAT_EQ(children[1]->rect().height, step.secondHeight);
    }
}

TEST(LayoutGroupTest, ForceRebuildInsideAFrameLaysOutAtOnceAndIgnoresAFailingReceiver) {
    for (const bool fromReceiver : {false, true}) {
        SCOPED_TRACE(fromReceiver ? "from a layout receiver" : "from a frame hook");
        LayoutStage stage;
        loop::FrameLoop loop(stage.table);
        // Ties the layout phase to the loop, so the steps below lay out without a call to
        // UiLayout::Run.
        UiLayoutAttachment layout(loop);
        const std::vector<UiRect*> children = stage.AddChildren(2);
        stage.group.Owner().Add<ColumnGroup>().expandChildren = {false, false};
        stage.group.Owner().Add<CountingController>().fail = true;
        LayoutHints& first = children[0]->Owner().Add<LayoutHints>();
        first.SetPreferred({100, 40});
        // The hook sits outside the group; the receiver on the canvas, whose root holds the group.
        RebuildingHook& hook = stage.AddRect(stage.canvas.Owner(), "Driver").Owner().Add<RebuildingHook>();
        RebuildingController& receiver = stage.canvas.Owner().Add<RebuildingController>();
        Rebuild& rebuild = fromReceiver ? receiver.rebuild : hook.rebuild;
        // Assigning a fresh aggregate also puts seen back to NaN and returned back to false.
        rebuild = {&stage.group, &first, children[1]};
        loop.Step({});
        ASSERT_FLOAT_EQ(children[1]->anchoredPosition.y, -40);
        // The failing controller already logged during the first step. Without this the check for
        // its message would pass on the old entry.
        stage.log.clear();

        (fromReceiver ? receiver.armed : hook.armed) = true;
        // The receiver runs only if its root is laid out, and nothing has changed since the first
        // step, so the canvas is marked by hand.
        if (fromReceiver) Layout::MarkForRebuild(*stage.canvas.Owner().Get<UiRect>());
        loop.Step({});
        EXPECT_TRUE(rebuild.returned);
        EXPECT_FLOAT_EQ(rebuild.seen, -60);
        EXPECT_TRUE(stage.Logged("Canvas/Group: SetLayout: broken"));
        // The exception is logged against the group and does not travel out through ForceRebuild
        // into the hook or the receiver that called it.
        EXPECT_FALSE(stage.Logged("OnFrame"));
        EXPECT_FALSE(stage.Logged("Canvas: SetLayout"));
        // The layout work that follows in the same frame must not undo the forced result.
        EXPECT_FLOAT_EQ(children[1]->anchoredPosition.y, -60);
    }
}

TEST(LayoutGroupTest, AFitterSizesItsRectToTheGroupsSizesOnTheSameObject) {
    struct Case {
        FitMode mode;
        // The preferred case gives 150 + 20 + 10 = 180 and the min case 60 + 20 + 10 = 90. With
        // None the stage's default height of 200 remains.
        float expected;
    };
    // Three rows of min 20 and preferred 50 height, 10 apart, with 5 padding at the top and bottom.
    for (const Case c : {Case{FitMode::Preferred, 3 * 50 + 2 * 10 + 10}, Case{FitMode::Min, 3 * 20 + 2 * 10 + 10},
                         Case{FitMode::None, 200}}) {
        LayoutStage stage;
        for (UiRect* child : stage.AddChildren(3)) {
            LayoutHints& hints = child->Owner().Add<LayoutHints>();
            hints.SetMin({-1, 20});
            hints.SetPreferred({-1, 50});
        }
        ColumnGroup& column = stage.group.Owner().Add<ColumnGroup>();
        column.spacing = 10;
        column.padding.top = column.padding.bottom = 5;
        stage.group.Owner().Add<FitToContent>().vertical = c.mode;
        UiLayout::Run();
        EXPECT_FLOAT_EQ(stage.group.rect().height, c.expected);
        // The horizontal mode of the fitter is left at its default, which keeps the width.
        EXPECT_FLOAT_EQ(stage.group.rect().width, 300);
        // Laid out inside the fitted rect: the last row ends at the bottom padding.
        if (c.mode == FitMode::Preferred) {
            // The last row starts at 5 + 2 * 60 = 125 and is 50 high, so it ends at 175, which
            // leaves 5 of the fitted 180.
            EXPECT_FLOAT_EQ(stage.group.Owner().Children()[2]->Get<UiRect>()->anchoredPosition.y, -(5 + 2 * 60));
        }
    }
}

TEST(LayoutGroupTest, AThrowingControllerIsLoggedAndTheOthersStillRun) {
    LayoutStage stage;
    const std::vector<UiRect*> children = stage.AddChildren(2);
    stage.group.Owner().Add<CountingController>().fail = true;
    GridGroup& grid = stage.group.Owner().Add<GridGroup>();
    grid.cellSize = {-50, 40};  // a negative size is taken as 0
    UiLayout::Run();
    EXPECT_TRUE(stage.Logged("Canvas/Group: SetLayout: broken"));
    EXPECT_EQ(children[1]->anchoredPosition, (Vector2{0, 0}));
    // The children were created 100 × 100, so a size of 0 × 40 proves that the grid ran despite
    // the exception on the same object.
    EXPECT_EQ(children[1]->rect().width, 0);
    EXPECT_EQ(children[1]->rect().height, 40);
}

TEST(LayoutGroupDeathTest, ANonFiniteLayoutSizeStopsTheProgramNamingThePath) {
    // The cases feed in NaN as well as infinity, through a hint or through the group's own
    // spacing. Both must stop the program, with the message naming the child's path.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        bool laidOutFirst;  // laid out once with finite sizes before the change
        std::function<void(LayoutHints&, RowGroup&)> change;
        const char* path;
    };
    const Case cases[] = {
        {"a size from the start", false, [&](LayoutHints& h, RowGroup&) { h.SetPreferred({nan, -1}); }, "Child0"},
        {"a size set later", true, [&](LayoutHints& h, RowGroup&) { h.SetMin({INFINITY, -1}); }, "Child0"},
        {"an infinite spacing", true, [&](LayoutHints&, RowGroup& row) { row.spacing = INFINITY; }, "Child0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The statement runs in a child process that is expected to die, so the stage is built
        // inside it and each case starts afresh.
        EXPECT_DEATH(
            {
                LayoutStage stage;
                const std::vector<UiRect*> children = stage.AddChildren(2);
                RowGroup& row = stage.group.Owner().Add<RowGroup>();
                LayoutHints& hints = children[0]->Owner().Add<LayoutHints>();
                if (c.laidOutFirst) UiLayout::Run();
                c.change(hints, row);
                UiLayout::Run();
            },
            std::string("Layout of Canvas/Group/") + c.path + ": .*not a finite number");
    }
}

}  // namespace
}  // namespace engine::ui
