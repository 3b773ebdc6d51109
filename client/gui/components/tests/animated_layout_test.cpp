/*
 * Checks the animated column layout and the staggered fade by stepping a GUI world frame by frame.
 * The layout tests share a column whose first layout has already run, then switch a child off or
 * on and compare positions in the layout frame, during the glide and after it. The fade test
 * builds its own items and samples progress and alpha at chosen times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector2;
using engine::ui::UiRect;

// A GUI world with a 300 × 200 column of three 100 × 50 cells, children pivoted at their top-left.
struct ColumnWorld {
    // Stays the first member: the references below are initialised from it.
    GuiWorld world;
    engine::core::SceneObject& canvas = world.Object("Canvas");
    engine::core::SceneObject& group = world.Object("Group", &canvas);
    AnimatedLayoutGroup* layout = nullptr;
    std::vector<UiRect*> children;

    explicit ColumnWorld(bool reverse) {
        canvas.Add<UiRect>();
        canvas.Add<engine::ui::Canvas>();
        group.Add<UiRect>().sizeDelta = {300, 200};
        for (int i = 0; i < 3; ++i) {
            UiRect& child = world.Object("Child" + std::to_string(i), &group).Add<UiRect>();
            child.pivot = {0, 1};
            children.push_back(&child);
        }
        layout = &group.Add<AnimatedLayoutGroup>();
        layout->elementSize = {100, 50};
        layout->reverseDirection = reverse;
        world.Frames();
    }
    std::vector<float> Ys() const {
        std::vector<float> out;
        for (const UiRect* r : children) out.push_back(r->anchoredPosition.y);
        return out;
    }
};

TEST(AnimatedLayoutTest, ReverseDirectionPutsTheFirstChildAtTheBottom) {
    ColumnWorld down(false);
    EXPECT_EQ(down.Ys(), (std::vector<float>{0, -50, -100}));
    ColumnWorld up(true);
    // Reversal swaps the slots within the 150 units the cells take, not within the group's 200, so
    // the first child sits at −100.
    EXPECT_EQ(up.Ys(), (std::vector<float>{-100, -50, 0}));
    EXPECT_FALSE(up.layout->layoutGroupAnimationRunning());  // the first layout is applied at once
}

TEST(AnimatedLayoutTest, ChildrenGlideToTheirNewPlaces) {
    ColumnWorld column(false);
    // Frees the top slot: the second child is due to go from −50 to 0, the third from −100 to −50.
    column.children[0]->Owner().SetActive(false);
    column.world.Frames();
    EXPECT_TRUE(column.layout->layoutGroupAnimationRunning());
    EXPECT_FLOAT_EQ(column.children[1]->anchoredPosition.y, -50);  // not moved in the layout frame
    column.world.Frames(3);
    const float y = column.children[1]->anchoredPosition.y;
    EXPECT_GT(y, -50);
    EXPECT_LT(y, 0);
    column.world.Frames(60);
    EXPECT_FLOAT_EQ(column.children[1]->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(column.children[2]->anchoredPosition.y, -50);
    EXPECT_FALSE(column.layout->layoutGroupAnimationRunning());
}

TEST(AnimatedLayoutTest, AReturningChildIsPlacedAtOnceWhileTheOthersGlide) {
    ColumnWorld column(false);
    column.children[0]->Owner().SetActive(false);
    column.world.Frames(60);
    ASSERT_EQ(column.Ys()[1], 0);
    // Back in the group, the first child has a new slot: it lands at once, the others glide down.
    column.children[0]->Owner().SetActive(true);
    column.world.Frames();
    // The two zeros are the returned child in its slot and the second child, which has not yet
    // begun to glide down to −50.
    EXPECT_EQ(column.Ys(), (std::vector<float>{0, 0, -50}));
    EXPECT_TRUE(column.layout->layoutGroupAnimationRunning());
    column.world.Frames(60);
    EXPECT_EQ(column.Ys(), (std::vector<float>{0, -50, -100}));
}

TEST(AnimatedLayoutTest, SiblingsFadeInOneSiblingDelayApart) {
    GuiWorld world;
    engine::core::SceneObject& canvas = world.Object("Canvas");
    canvas.Add<UiRect>();
    canvas.Add<engine::ui::Canvas>();
    std::vector<AnimatedLayoutElement*> elements;
    for (int i = 0; i < 5; ++i) {
        engine::core::SceneObject& item = world.Object("Item" + std::to_string(i), &canvas);
        item.Add<UiRect>();
        elements.push_back(&item.Add<AnimatedLayoutElement>());
    }
    world.Frames();
    float delay = 0;
    float last = 0;
    // The same `delay` variable goes through every call, and the checks below expect it to grow by
    // 0.05 each time.
    for (AnimatedLayoutElement* element : elements) last = element->Fade(true, false, delay);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(elements[i]->delay(), 0.05f * static_cast<float>(i)) << i;
    // 0.25 is the delay after all five steps, one step past the last element's own 0.2.
    EXPECT_FLOAT_EQ(last, 0.25f + 0.3f);
    // The first fade starts each element fully out; the alpha follows (1 − progress)².
    EXPECT_FLOAT_EQ(elements[4]->progress(), 0);
    EXPECT_FLOAT_EQ(elements[4]->Owner().Get<engine::ui::UiGroup>()->alpha, 0);
    world.Frames(9);  // 0.15 s: the first half way in, the last not started
    EXPECT_NEAR(elements[0]->progress(), 0.5f, 0.06f);
    // At half progress the alpha is 1 − 0.5² = 0.75. One frame moves progress by about 0.056 of
    // the 0.3 s fade, so the tolerance allows for roughly one frame.
    EXPECT_NEAR(elements[0]->Owner().Get<engine::ui::UiGroup>()->alpha, 0.75f, 0.06f);
    EXPECT_FLOAT_EQ(elements[4]->progress(), 0);
    // Makes 49 frames, about 0.82 s, well past the last element's end at 0.2 + 0.3 = 0.5 s.
    world.Frames(40);
    for (AnimatedLayoutElement* element : elements) EXPECT_FLOAT_EQ(element->progress(), 1);
}

}  // namespace
}  // namespace tamrows::client::testing
