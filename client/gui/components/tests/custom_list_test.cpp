/*
 * Exercises a scroll list of int items by direct calls and by scripted pointer input, then
 * compares its whole index, its smooth index and the data bound to its views. MakeList builds a
 * filled list on the world's list object, and ViewAt reads what a view slot shows. Jumps take
 * effect within the call, while glides need frames to run before the index is checked. A view slot
 * counts from the current index, so slot 0 shows the item the list stands on.
 */
#include "client/gui/components/custom_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gui/components/fixed_element_lists.h"
#include "client/gui/components/tests/support/list_world.h"

namespace tamrows::client::testing {
namespace {

using engine::host::testing::InputScript;
using engine::math::Vector2;

// A handler that records the drags it is handed.
class DragOutCatcher : public engine::core::Component, public IDragOutHandler {
public:
    // A count rather than a flag, so that a drag handed over twice would be noticed.
    int handed = 0;
    void OnBeginDragOut(engine::ui::PointerData&) override { ++handed; }
};

class CustomListTest : public ::testing::Test {
protected:
    ListWorld lw;

    // A scroll list over `count` int items 0, 1, ... showing `shown` at once (the first on the
    // world's list object, later ones on copies of it).
    FixedElementScrollList& MakeList(int count, int shown = 1) {
        engine::core::SceneObject* object = lw.list;
        if (object->Get<FixedElementScrollList>() != nullptr) object = &lw.NewList("Another list");
        // The object stays inactive while the list is added and filled in, so the component first
        // becomes active with its element and count already set.
        object->SetActive(false);
        auto& made = object->Add<FixedElementScrollList>();
        made.element = object->Children().front()->Get<engine::ui::UiRect>();
        made.displayElementCount = shown;
        object->SetActive(true);
        // Each item equals its own index, which lets the tests read a view's data as the index it
        // shows.
        std::vector<int> items;
        for (int i = 0; i < count; ++i) items.push_back(i);
        made.SetData<int>(items);
        lw.world.Frames();
        return made;
    }
    // Gives null when the slot's rect is gone or has no IntView. The slot number itself is not
    // checked, so k must be below the size of renderers.
    static IntView* ViewAt(FixedElementScrollList& list, int k) {
        auto* rect = list.renderers[static_cast<std::size_t>(k)].Get();
        return rect != nullptr ? rect->Owner().Get<IntView>() : nullptr;
    }
};

TEST_F(CustomListTest, ScrollToJumpsWithinTheDataAndAnswersWhatItWasGiven) {
    struct Case {
        int count, target, index, answer;
    };
    // The answer repeats the target even where the index is clamped: with 5 items, target 7 lands
    // on 4 but answers 7. Target -1 moves nothing, so the index keeps the 2 it was given
    // beforehand.
    for (const Case& c : {Case{5, -1, 2, -1}, Case{5, 7, 4, 7}, Case{5, 3, 3, 3}, Case{0, 3, 0, 3}}) {
        SCOPED_TRACE(std::to_string(c.count) + " items, target " + std::to_string(c.target));
        auto& list = MakeList(c.count);
        if (c.count > 0) list.ScrollTo(2);
        if (c.count == 0) list.SetIndexQuietly(0);
        EXPECT_EQ(list.ScrollTo(c.target), c.answer);
        EXPECT_EQ(list.index(), c.index);
        EXPECT_FLOAT_EQ(list.smoothIndex(), static_cast<float>(c.index));
    }
    EXPECT_TRUE(lw.Logged("scroll to"));
}

TEST_F(CustomListTest, SmoothScrollFromTheEndGlidesToTheLastPageAndStops) {
    auto& list = MakeList(10);
    // Here -1 counts from the end, giving 9 of 10 items, whereas ScrollTo leaves the index alone
    // for -1.
    list.SmoothScrollTo(-1);
    EXPECT_TRUE(list.updating());
    lw.Seconds(3);
    EXPECT_EQ(list.index(), 9);
    EXPECT_FLOAT_EQ(list.smoothIndex(), 9);
    EXPECT_FALSE(list.updating());
    EXPECT_EQ(ViewAt(list, 0)->data, 9);
    // A target past the end lands on the last valid index rather than chasing it forever.
    list.SmoothScrollTo(40);
    lw.Seconds(3);
    EXPECT_EQ(list.index(), 9);
    EXPECT_FALSE(list.updating());
}

TEST_F(CustomListTest, AGlideThatCoversSeveralElementsInOneFrameLeavesTheIndexOnItsGoal) {
    // Long frames (a stall, a slow device) let one step of the glide cross several elements; the
    // glide then ends at once, so the index must catch up in that same step.
    for (const int goal : {4, 0}) {
        SCOPED_TRACE("goal " + std::to_string(goal));
        auto& list = MakeList(10);
        // Starting at 0 for goal 4 and at 5 for goal 0 covers a glide in both directions.
        list.ScrollTo(goal == 0 ? 5 : 0);
        list.SmoothScrollTo(goal);
        // The limit of 20 frames, 10 simulated seconds, makes a glide that never ends fail the
        // next check instead of hanging the test.
        for (int i = 0; i < 20 && list.updating(); ++i) lw.world.engine.Frame(0.5f);
        EXPECT_FALSE(list.updating());
        EXPECT_FLOAT_EQ(list.smoothIndex(), static_cast<float>(goal));
        EXPECT_EQ(list.index(), goal);
        EXPECT_EQ(ViewAt(list, 0)->data, goal);
    }
}

TEST_F(CustomListTest, TypedLookupsFindTheElementAndDefaultOutsideTheData) {
    auto& list = MakeList(5, 2);
    IntView* shown = list.ScrollTo<IntView>(3);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->data, 3);
    EXPECT_EQ(list.ScrollTo<IntView>(-1), nullptr);
    // The predicate sees the data, not the views: it matches the value 1, the list jumps to its
    // index, and the view now showing it is returned. Without a match the answer is null.
    IntView* found = list.ScrollTo<int, IntView>([](const int& v) { return v == 1; });
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->data, 1);
    EXPECT_EQ(list.index(), 1);
    EXPECT_EQ((list.ScrollTo<int, IntView>([](const int& v) { return v > 10; })), nullptr);
    EXPECT_EQ(list.GetDataOrDefault<int>(4), 4);
    EXPECT_EQ(list.GetDataOrDefault<int>(-1), 0);
    EXPECT_EQ(list.GetDataOrDefault<int>(5), 0);
    // Index 1 is within the data, but the items are ints; this covers the case where the type
    // asked for differs from the stored one.
    EXPECT_EQ(list.GetDataOrDefault<std::string>(1), "");
    list.SetData<std::string>(std::vector<std::string>{"a", "b"});
    EXPECT_EQ(list.ScrollTo(std::string("b")), 1);
    EXPECT_EQ(list.ScrollTo(std::string("z")), -1);
}

TEST_F(CustomListTest, ViewsPastTheDataAreHiddenAndAFailingBinderSparesTheOthers) {
    // failOn is static and so shared by all views. It must be set before the list binds its items,
    // and is moved to a value no item has before the next SetData.
    IntView::failOn = 1;
    auto& list = MakeList(3, 3);
    EXPECT_EQ(ViewAt(list, 0)->data, 0);
    EXPECT_EQ(ViewAt(list, 2)->data, 2);
    EXPECT_TRUE(lw.Logged("view broke"));
    IntView::failOn = -1000;
    list.SetData<int>(std::vector<int>{7, 8});
    EXPECT_EQ(ViewAt(list, 0)->data, 7);
    EXPECT_EQ(ViewAt(list, 1)->data, 8);
    EXPECT_FALSE(ViewAt(list, 2)->Owner().ActiveSelf());
    // A list showing three has a fourth view as well, which also has to stay hidden while there is
    // no item for it.
    EXPECT_FALSE(ViewAt(list, 3)->Owner().ActiveSelf());
}

TEST_F(CustomListTest, EveryDataViewOfAnElementIsBound) {
    // An element showing its item in two parts (say, a name and a timer) gets both bound.
    lw.item->Add<IntView>();
    auto& list = MakeList(3, 2);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        std::vector<int> bound;
        // Goes through all components because Get hands back a single IntView and would not show
        // whether the second one was bound.
        for (engine::core::Component* component : list.renderers[static_cast<std::size_t>(k)]->Owner().Components()) {
            if (auto* view = dynamic_cast<IntView*>(component)) bound.push_back(view->data);
        }
        EXPECT_EQ(bound, (std::vector<int>{k, k}));
    }
}

TEST_F(CustomListTest, ReleaseAtRestReturnsAndFrozenListsIgnoreDragsOnly) {
    auto& list = MakeList(5);
    InputScript drag(lw.host);
    // The pointer rests for three frames before it is lifted, and the list goes back although it
    // was pulled 60 px. The fling further down covers just 45 px and still moves on, so distance
    // alone does not decide.
    drag.Press(ListWorld::kMiddle).Then().Move(ListWorld::kMiddle + Vector2{-20, 0}).Then()
        .Move(ListWorld::kMiddle + Vector2{-60, 0}).Then(3).Release(ListWorld::kMiddle + Vector2{-60, 0});
    drag.Run();
    lw.Seconds(1);
    EXPECT_EQ(list.index(), 0);
    EXPECT_FLOAT_EQ(list.smoothIndex(), 0);
    EXPECT_FALSE(list.updating());

    // A fling to the left moves one index on.
    InputScript fling(lw.host);
    fling.Drag(ListWorld::kMiddle, ListWorld::kMiddle + Vector2{-45, 0}, 3);
    lw.Run(fling);
    lw.Seconds(1);
    EXPECT_EQ(list.index(), 1);

    list.SetFrozen(true);
    InputScript frozen(lw.host);
    frozen.Press(ListWorld::kMiddle).Then().Move(ListWorld::kMiddle + Vector2{-30, 0}).Then()
        .Move(ListWorld::kMiddle + Vector2{-80, 0}).Then();
    frozen.Run();
    // Read while the pointer is still down, since a list that followed the drag would have left 1
    // by now. The lift comes in a script of its own afterwards.
    EXPECT_FLOAT_EQ(list.smoothIndex(), 1);
    InputScript lift(lw.host);
    lift.Release(ListWorld::kMiddle + Vector2{-80, 0});
    lw.Run(lift);
    list.SwipeRight();
    lw.Seconds(1);
    EXPECT_EQ(list.index(), 2);
    list.ScrollTo(4);
    EXPECT_EQ(list.index(), 4);
}

TEST_F(CustomListTest, DragLeavingTheListGoesToTheDragOutHandler) {
    auto& list = MakeList(5);
    // The shown view is hit and carries the handler.
    engine::ui::UiRect* shown = list.renderers[0].Get();
    shown->Owner().Add<engine::ui::UiGraphic>();
    auto& catcher = shown->Owner().Add<DragOutCatcher>();
    lw.world.Frames();
    InputScript drag(lw.host);
    // The second move leaves the list and the third stays outside, yet the handler is called once
    // for the whole drag. Lifting the pointer adds no further call and leaves the index at 0.
    drag.Press(ListWorld::kMiddle).Then().Move(ListWorld::kMiddle + Vector2{0, -30}).Then()
        .Move(ListWorld::kMiddle + Vector2{0, -300}).Then().Move(ListWorld::kMiddle + Vector2{0, -320}).Then();
    drag.Run();
    EXPECT_EQ(catcher.handed, 1);
    InputScript lift(lw.host);
    lift.Release(ListWorld::kMiddle + Vector2{0, -320});
    lw.Run(lift);
    lw.Seconds(1);
    EXPECT_EQ(catcher.handed, 1);
    EXPECT_EQ(list.index(), 0);
    EXPECT_FALSE(list.updating());
}

}  // namespace
}  // namespace tamrows::client::testing
