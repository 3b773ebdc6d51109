/*
 * Drives a ScrollView, and a ScrollBar tied to it, by calling their handlers and setters directly,
 * with no pointer module or frame loop between. Each test builds a ScrollStage, moves the content
 * by position, drag, wheel, button or bar, then reads back the content's anchoredPosition, the
 * normalized position and the number of change notices. With content 1000 tall in a view 300 tall
 * the travel is 700, so a normalized position n stands for an anchoredPosition.y of (1 - n) × 700.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tests/support/ui_stage.h"

namespace engine::ui {
namespace {

using math::Vector2;
using testing::UiStage;

// A 300 × 300 viewport in the canvas's middle (screen point (960, 540)) with a scroll view and a
// content rect of `contentSize` hanging from the viewport's top edge.
struct ScrollStage : UiStage {
    Canvas& canvas = AddCanvas();
    UiRect& view = AddRect(canvas.Owner(), "View", {300, 300});
    UiRect& content;
    ScrollView& scroll = view.Owner().Add<ScrollView>();
    int changes = 0;
    std::vector<Vector2> positions;
    core::Subscription listening;

    // The base class and `view` are ready before `content` is made, because members are
    // initialised in the order they are declared; keep `content` below `view`.
    explicit ScrollStage(Vector2 contentSize = {300, 1000}) : content(AddRect(view.Owner(), "Content", contentSize)) {
        // Anchors and pivot both sit at the top middle, so anchoredPosition.y is 0 at the top end
        // and grows as the content moves up to show what lies below.
        content.anchorMin = content.anchorMax = {0.5f, 1};
        content.pivot = {0.5f, 1};
        scroll.content = &content;
        scroll.horizontal = false;
        // The callback holds `this`, so a stage has to stay where it was built and must not be
        // copied or moved.
        listening = scroll.positionChanged.Subscribe([this](Vector2 p) {
            ++changes;
            positions.push_back(p);
        });
    }
    PointerData Pointer(Vector2 screen) {
        PointerData data;
        data.position = screen;
        data.button = PointerButton::Left;
        return data;
    }
    // One whole drag with a single move: the view takes its starting point from OnBeginDrag, so
    // the content should travel by `by`, whatever point the drag starts at.
    void Drag(Vector2 by) {
        PointerData data = Pointer({960, 540});
        scroll.OnBeginDrag(data);
        data.position = data.position + by;
        scroll.OnDrag(data);
        scroll.OnEndDrag(data);
    }
};

TEST(ScrollViewTest, NormalizedPositionsRunFromTheBottomEndToTheTopEnd) {
    ScrollStage stage;
    EXPECT_FLOAT_EQ(stage.scroll.NormalizedPosition(Axis::Vertical), 1);
    stage.scroll.SetNormalizedPosition(Axis::Vertical, 0);
    // 1000 of content less 300 of view leaves 700 to travel, all of it used at the bottom end.
    EXPECT_FLOAT_EQ(stage.content.anchoredPosition.y, 700);
    EXPECT_FLOAT_EQ(stage.scroll.NormalizedPosition(Axis::Vertical), 0);
    stage.scroll.SetNormalizedPosition(Axis::Vertical, 1);
    EXPECT_FLOAT_EQ(stage.content.anchoredPosition.y, 0);
    stage.scroll.SetNormalizedPosition(Axis::Vertical, 1);  // no change, no notice
    EXPECT_EQ(stage.changes, 2);
}

TEST(ScrollViewTest, ADragMovesTheContentByThePointersDeltaAndStopsAtTheEnds) {
    // `start` is a normalized position, while `contentY` is the anchoredPosition.y expected after
    // the drag. From start 0 the content is at 700, so a drag of -50 leaves it at 650; from start
    // 1 a drag of 2000 is held at 700. A drag that cannot move the content gives no notice.
    struct Case {
        const char* name;
        Vector2 contentSize;
        float start;
        float dragY;
        float contentY;
        int changes;
    };
    // Screen y grows upwards here (overlay: screen and canvas points coincide).
    for (const Case c : {Case{"up by 100", {300, 1000}, 1, 100, 100, 1}, Case{"past the top end", {300, 1000}, 1, -100, 0, 0},
                         Case{"past the bottom end", {300, 1000}, 1, 2000, 700, 1},
                         Case{"down from the bottom end", {300, 1000}, 0, -50, 650, 1}, Case{"content that fits", {300, 200}, 1, 80, 0, 0}}) {
        SCOPED_TRACE(c.name);
        ScrollStage stage(c.contentSize);
        stage.scroll.SetNormalizedPosition(Axis::Vertical, c.start);
        // Setting the start may itself give a notice, as it does for start 0, so counting begins
        // after it.
        stage.changes = 0;
        // The 30 sideways is there to show that an axis switched off ignores its part of the drag.
        stage.Drag({30, c.dragY});
        EXPECT_FLOAT_EQ(stage.content.anchoredPosition.y, c.contentY);
        EXPECT_FLOAT_EQ(stage.content.anchoredPosition.x, 0);  // the view does not scroll horizontally
        EXPECT_EQ(stage.changes, c.changes);
    }
}

TEST(ScrollViewTest, TheWheelMovesTheContentTowardsTheTopEnd) {
    ScrollStage stage;
    stage.scroll.SetNormalizedPosition(Axis::Vertical, 0.5f);
    PointerData data = stage.Pointer({960, 540});
    data.scrollDelta = {0, 0.1f};
    stage.scroll.OnWheel(data);
    // A wheel delta of 0.1 moves the content by 10 units, from y 350 to 340, which is 10/700 of
    // the travel towards the top end.
    EXPECT_NEAR(stage.scroll.NormalizedPosition(Axis::Vertical), 0.5f + 10.0f / 700, 1e-5);
}

// Scrolls a view while held, by the normalised speed a second.
struct HeldScrollButton : SelectableControl {
    enum class Way { Up, Down, Left, Right };
    ScrollView* scroll = nullptr;
    Way way = Way::Up;
    float speed = 1;
    bool move = false;
    // Reads the present position and adds a step on each call, so moves from other sources are
    // kept. A direction whose axis is switched off on the view does nothing. Up and Right raise
    // the normalized position, Down and Left lower it: speed 1 for 0.1 s turns 0.5 into 0.6 or
    // 0.4.
    void Tick(float dt) {
        if (!move || scroll == nullptr) return;
        if (scroll->vertical && (way == Way::Up || way == Way::Down)) {
            const float step = way == Way::Up ? speed * dt : -speed * dt;
            scroll->SetNormalizedPosition(Axis::Vertical, scroll->NormalizedPosition(Axis::Vertical) + step);
        }
        if (scroll->horizontal && (way == Way::Left || way == Way::Right)) {
            const float step = way == Way::Right ? speed * dt : -speed * dt;
            scroll->SetNormalizedPosition(Axis::Horizontal, scroll->NormalizedPosition(Axis::Horizontal) + step);
        }
    }
};

TEST(ScrollViewTest, AHeldScrollButtonMovesTheNormalizedPositionBySpeedTimesTime) {
    struct Case {
        HeldScrollButton::Way way;
        float expected;
    };
    for (const Case c : {Case{HeldScrollButton::Way::Up, 0.6f}, Case{HeldScrollButton::Way::Down, 0.4f},
                         Case{HeldScrollButton::Way::Left, 0.5f}}) {
        ScrollStage stage({600, 1000});  // wider than the view, but the view only scrolls vertically
        stage.scroll.SetNormalizedPosition(Axis::Vertical, 0.5f);
        const float x = stage.content.anchoredPosition.x;
        HeldScrollButton& button = stage.view.Owner().Add<HeldScrollButton>();
        button.scroll = &stage.scroll;
        button.way = c.way;
        button.move = true;
        button.Tick(0.1f);
        EXPECT_NEAR(stage.scroll.NormalizedPosition(Axis::Vertical), c.expected, 1e-5);
        // Compared exactly, since nothing should have written x at all; in the Left case the
        // vertical position stays at 0.5 too.
        EXPECT_EQ(stage.content.anchoredPosition.x, x);
    }
}

TEST(ScrollViewTest, AScrollBarAndItsViewFollowEachOtherWithoutEcho) {
    ScrollStage stage;
    UiRect& barRect = stage.AddRect(stage.canvas.Owner(), "Bar", {20, 300}, {400, 0});
    ScrollBar& bar = barRect.Owner().Add<ScrollBar>();
    bar.direction = BarDirection::BottomToTop;
    UiRect& handle = stage.AddRect(barRect.Owner(), "Handle");
    bar.handle = &handle;
    int barChanges = 0;
    const core::Subscription counting = bar.changed.Subscribe([&](float) { ++barChanges; });
    stage.scroll.SetScrollBar(Axis::Vertical, &bar);
    // Linking brings the bar to the view's position, the top end, and not the view to the bar's.
    EXPECT_FLOAT_EQ(bar.value(), 1);
    // Drops a notice that the linking itself may have caused.
    barChanges = 0;

    stage.scroll.SetNormalizedPosition(Axis::Vertical, 0.25f);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    // The handle's share of the bar is the visible share of the content, 300/1000. The remaining
    // 0.7 is its travel, so at 0.25 it spans 0.175 to 0.475 of the bar.
    EXPECT_FLOAT_EQ(bar.size(), 0.3f);
    EXPECT_FLOAT_EQ(handle.anchorMin.y, 0.25f * 0.7f);
    EXPECT_FLOAT_EQ(handle.anchorMax.y, 0.25f * 0.7f + 0.3f);
    // One notice on each side for one move: if the bar's answer were sent back to the view and on
    // again, these counts would be higher.
    EXPECT_EQ(barChanges, 1);
    EXPECT_EQ(stage.changes, 1);

    bar.SetValue(0.75f);
    EXPECT_NEAR(stage.scroll.NormalizedPosition(Axis::Vertical), 0.75f, 1e-5);
    EXPECT_EQ(barChanges, 2);
    EXPECT_EQ(stage.changes, 2);

    // Dragging the handle half its travel (0.7 × 300) down moves the bar and the view by 0.5.
    PointerData data = stage.Pointer({1360, 540});
    // The pointer starts at the bar's middle, 960 + 400 across. The travel is 210 units, so 105
    // down takes the value from 0.75 to 0.25.
    bar.OnBeginDrag(data);
    data.position = data.position + Vector2{0, -105};
    bar.OnDrag(data);
    EXPECT_NEAR(bar.value(), 0.25f, 1e-5);
    EXPECT_NEAR(stage.scroll.NormalizedPosition(Axis::Vertical), 0.25f, 1e-5);
    EXPECT_EQ(stage.changes, 3);
}

}  // namespace
}  // namespace engine::ui
