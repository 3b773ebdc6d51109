/*
 * Feeds successive data sets to a ReorderableList of int-keyed rows and checks which views are
 * kept, created, rebound, moved or destroyed. SetUp builds the list around a hidden template row;
 * the tests then call SetData, with or without an operation mask, and read the outcome through
 * Order and View. Removal takes time, because a leaving row plays its disappear clip first, so
 * tests run frames before they expect it gone. The creation counter is static and must be reset
 * for each test.
 */
#include "client/gui/components/reorderable_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/gui/components/tests/support/anim_clips.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

// A row of one int key: counts its creations and binds; its animations are those of its own object.
class Row : public ReorderableListElement<int> {
public:
    static inline int created = 0;
    int data = -1;
    int binds = 0;
    void OnCreated() override {
        ++created;
        // A row whose object has no UIAnimations keeps the references it already holds.
        if (auto* animations = Get<UIAnimations>()) {
            appearAnim.animations = animations;
            disappearAnim.animations = animations;
        }
    }
    void SetData(const int& value) override {
        data = value;
        ++binds;
    }
};

using Rows = ReorderableList<Row, int>;

// A column list under a root, its row template a hidden child with a 0.5 s appear and disappear.
class ReorderableListTest : public ::testing::Test {
protected:
    GuiWorld world;
    engine::core::SceneObject& root = world.Object("Root");
    engine::core::SceneObject* listObject = nullptr;
    Rows* list = nullptr;

    void SetUp() override {
        Row::created = 0;
        root.Add<engine::ui::UiRect>();
        listObject = &world.Object("List", &root);
        listObject->Add<engine::ui::UiRect>();
        // Kept inactive while it is built, so the template and its clips are in place before the
        // list is enabled.
        listObject->SetActive(false);
        engine::core::SceneObject& blueprint = world.Object("Row", listObject);
        blueprint.Add<engine::ui::UiRect>();
        auto& row = blueprint.Add<Row>();
        row.appearAnim = ClipOn(blueprint, OneShot("appear", 0.5f));
        row.disappearAnim = ClipOn(blueprint, OneShot("disappear", 0.5f));
        list = &listObject->Add<Rows>();
        list->viewBlueprint = &row;
        listObject->SetActive(true);
        // Drops whatever setup counted, so a test sees only the rows made by its own calls.
        Row::created = 0;
        // Leaves the enabling frame, in which a removed row is destroyed at once instead of
        // playing its disappear clip.
        world.Frames();
    }
    // The keys of the shown rows in child order.
    std::vector<int> Order() const {
        std::vector<int> keys;
        for (engine::core::SceneObject* child : listObject->Children()) {
            const Row* row = child->Get<Row>();
            // A row still queued for destruction is not marked yet, so the mark alone does not
            // filter it out.
            if (child->ActiveSelf() && !child->IsMarkedForDestroy() && row != nullptr) keys.push_back(row->data);
        }
        return keys;
    }
    Row* View(int key) const {
        Row* view = nullptr;
        // The returned flag is ignored: a key without a view shows up as null.
        list->TryGetView(key, view);
        return view;
    }
};

TEST_F(ReorderableListTest, TheTemplateInsideTheListIsHidden) {
    EXPECT_FALSE(list->viewBlueprint->Owner().ActiveSelf());
}

TEST_F(ReorderableListTest, DefaultReconcilesAndReordersWithoutRecreatingViews) {
    list->SetData(std::vector<int>{1, 2, 3, 4});
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Row::created, 4);
    Row* three = View(3);
    list->SetData(std::vector<int>{4, 1, 3, 2});
    EXPECT_EQ(Order(), (std::vector<int>{4, 1, 3, 2}));
    EXPECT_EQ(Row::created, 4);
    EXPECT_EQ(View(3), three);
    EXPECT_EQ(three->binds, 2);  // created, then rebound
    world.Frames();

    // A new item gets a view moved into place; a vanished one plays out and goes.
    list->SetData(std::vector<int>{4, 5, 3, 2});
    // Key 5 replaces key 1: one creation on top of the first four, and one view queued to leave.
    EXPECT_EQ(Row::created, 5);
    EXPECT_EQ(list->elementsScheduledForDestruction.size(), 1u);
    EXPECT_TRUE(list->AnyAnimationRunning());
    // 40 frames of 1/60 s are about 0.67 s, longer than the 0.5 s disappear clip.
    world.Frames(40);
    EXPECT_TRUE(list->elementsScheduledForDestruction.empty());
    EXPECT_EQ(Order(), (std::vector<int>{4, 5, 3, 2}));
    EXPECT_EQ(list->views.size(), 4u);
    world.Frames(10);
    EXPECT_FALSE(list->AnyAnimationRunning());
}

TEST_F(ReorderableListTest, OnlyAddNeverRemovesReordersOrRebinds) {
    list->SetData(std::vector<int>{1, 2});
    list->SetData(std::vector<int>{3, 2}, ListDataOperation::Add);
    // Key 3 is appended although the data puts it first, and key 1 stays although the data lacks
    // it.
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(View(2)->binds, 1);
    EXPECT_NE(View(1), nullptr);
    EXPECT_TRUE(list->elementsScheduledForDestruction.empty());
    // Reorder alone moves views but creates and removes none.
    list->SetData(std::vector<int>{3, 1, 9}, ListDataOperation::Reorder);
    // Key 2 is not in the data and ends up ahead of the listed 3 and 1.
    EXPECT_EQ(Order(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(View(9), nullptr);
}

TEST_F(ReorderableListTest, ARemovalInTheEnablingFrameAndOnDisablingDestroysAtOnce) {
    listObject->SetActive(false);
    listObject->SetActive(true);
    // No frame has run since the list was enabled again, so the removal of 2 below bypasses the
    // queue.
    list->SetData(std::vector<int>{1, 2, 3});
    list->SetData(std::vector<int>{1, 3});
    EXPECT_TRUE(list->elementsScheduledForDestruction.empty());
    world.Frames();
    EXPECT_EQ(Order(), (std::vector<int>{1, 3}));
    EXPECT_EQ(listObject->Children().size(), 3u);  // the template and two rows

    list->SetData(std::vector<int>{3});
    ASSERT_EQ(list->elementsScheduledForDestruction.size(), 1u);
    // Fetched before disabling, which empties the queue. Disabling only marks the object, so the
    // pointer is still readable below as long as no frame runs.
    Row* leaving = list->elementsScheduledForDestruction.front().Get();
    ASSERT_NE(leaving, nullptr);
    EXPECT_FALSE(leaving->Owner().IsMarkedForDestroy());
    listObject->SetActive(false);
    EXPECT_TRUE(leaving->Owner().IsMarkedForDestroy());
    EXPECT_TRUE(list->elementsScheduledForDestruction.empty());
}

TEST_F(ReorderableListTest, AViewDestroyedFromOutsideCountsAsAbsent) {
    list->SetData(std::vector<int>{1, 2});
    world.Frames();
    engine::core::Destroy(&View(2)->Owner());
    world.Frames();
    // Without Add in the mask, a key whose view is gone does not get a new one.
    list->SetData(std::vector<int>{1, 2}, ListDataOperation::Reorder | ListDataOperation::UpdateData);
    EXPECT_EQ(View(2), nullptr);
    EXPECT_EQ(Order(), (std::vector<int>{1}));
    Row* again = list->InsertElement(2);
    ASSERT_NE(again, nullptr);
    // Inserting a key that has a view returns that view, so the total is the first two rows plus
    // one replacement.
    EXPECT_EQ(list->InsertElement(2), again);
    EXPECT_EQ(Row::created, 3);
    list->SetData(std::vector<int>{2, 1});
    EXPECT_EQ(Order(), (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace tamrows::client::testing
