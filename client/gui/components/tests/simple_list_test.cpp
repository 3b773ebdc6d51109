/*
 * Exercises SimpleList, which copies a template view per item and pools the copies, along with the
 * UIUtilities helpers for filling and scrolling. The list tests share a container that holds an
 * item template and a separator template, and each builds its own list on them. They refill the
 * list and compare the used length, itemsCount, with the pool, instances, which keeps its hidden
 * views when the data shrinks. The remaining tests cover failing items, bad indices and scrolling
 * without any room to move.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/components/simple_list.h"
#include "client/gui/components/ui_utilities.h"
#include "client/gui/core/tests/support/gui_world.h"

namespace tamrows::client {
namespace {

// Records the item and position it was bound to. A negative item throws before either field is
// written, so the view keeps its earlier values.
class ItemView final : public engine::core::Component, public IDataView<int> {
public:
    void SetData(int data) override { value = data; }
    void SetData(int data, int i) override {
        if (data < 0) throw std::runtime_error("bad item");
        value = data;
        index = i;
    }
    int value = -1;
    int index = -1;
};

// A view that only takes the item, not its position.
class PlainView final : public engine::core::Component, public IDataView<std::string> {
public:
    void SetData(std::string data) override { text = std::move(data); }
    std::string text;
};

// The members depend on their order: world must exist before container, and container before the
// two templates placed under it.
struct ListFixture : ::testing::Test {
    testing::GuiWorld world;
    engine::core::SceneObject& container = world.Object("container");
    ItemView& blueprint = world.Object("Item", &container).Add<ItemView>();
    engine::core::SceneObject& separatorTemplate = world.Object("Sep", &container);

    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        // Templates and hidden objects are listed too, since nothing is filtered by active state.
        for (const auto* child : container.Children()) names.push_back(child->name);
        return names;
    }
    static std::vector<bool> Active(const SimpleList<ItemView>& list) {
        std::vector<bool> active;
        // Walks the whole pool, so views beyond the used length appear as false.
        for (const auto& view : list.instances) active.push_back(view->Owner().ActiveSelf());
        return active;
    }
};

TEST_F(ListFixture, ReusesViewsAcrossRefills) {
    SimpleList<ItemView> list(&blueprint, nullptr);
    list.SetData(std::vector<int>{10, 11, 12});
    list.SetData(std::vector<int>{20, 21, 22, 23, 24});
    list.SetData(std::vector<int>{30, 31});
    // The pool grows from 3 to 5 and stays at 5 when only two items remain.
    ASSERT_EQ(list.instances.size(), 5u);
    // Copies take the template's name plus their index. GetElement also reaches hidden views, as
    // its limit is the pool and not itemsCount.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.GetElement(i)->Owner().name, "Item #" + std::to_string(i));
    EXPECT_EQ(Active(list), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FALSE(blueprint.Owner().ActiveSelf());
    EXPECT_EQ(list.itemsCount(), 2);
    EXPECT_EQ(list.GetElement(1)->value, 31);
    EXPECT_EQ(list.GetElement(1)->index, 1);
    // Hidden views are found by IndexOf, not by Find.
    ItemView* hidden = list.GetElement(3);
    EXPECT_EQ(list.IndexOf(hidden), 3);
    EXPECT_EQ(list.IndexOf(&hidden->Owner()), 3);
    EXPECT_EQ(list.Find([&](ItemView& v) { return &v == hidden; }), nullptr);
    // The predicate accepts everything, so the result is the last used view, at index 1, and not
    // the last pooled one at index 4.
    EXPECT_EQ(list.FindLast([](ItemView&) { return true; }), list.GetElement(1));
    int seen = 0;
    for (ItemView* view : list.Elements()) seen += view->value;
    // 30 + 31: Elements leaves out the three hidden views, whose values would raise the sum.
    EXPECT_EQ(seen, 61);

    list.SetData(std::vector<int>{});
    EXPECT_EQ(list.itemsCount(), 0);
    EXPECT_EQ(Active(list), (std::vector<bool>(5, false)));
}

TEST_F(ListFixture, SeparatorsShowOnlyBetweenUsedElements) {
    SimpleList<ItemView> list(&blueprint, &separatorTemplate);
    list.SetData(std::vector<int>{1, 2, 3});
    // Slots run parallel to the items, and slot i belongs to the gap before item i, so slot 0
    // stays null.
    ASSERT_EQ(list.separators.size(), 3u);
    EXPECT_EQ(list.separators[0], nullptr);  // no separator is ever created for index 0
    EXPECT_TRUE(list.separators[1]->ActiveSelf());
    EXPECT_TRUE(list.separators[2]->ActiveSelf());
    list.SetData(std::vector<int>{1});
    // With one item there is no gap left; the separators are hidden but remain in their slots.
    EXPECT_FALSE(list.separators[1]->ActiveSelf());
    EXPECT_FALSE(list.separators[2]->ActiveSelf());
    list.Clear();
    EXPECT_EQ(list.itemsCount(), 0);
}

TEST_F(ListFixture, ReverseOrderPutsCopiesFirstAndSeparatorsLast) {
    SimpleList<ItemView> list(&blueprint, &separatorTemplate);
    list.reverseOrder = true;
    list.SetData(std::vector<int>{1, 2, 3});
    // Each new copy goes in front of the earlier ones. Separator copies keep the template's name,
    // so the three "Sep" entries are the template and the copies for slots 1 and 2.
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Item #2", "Item #1", "Item #0", "Item", "Sep", "Sep", "Sep"}));
}

TEST_F(ListFixture, FailingElementKeepsTheOldLength) {
    SimpleList<ItemView> list(&blueprint, nullptr);
    list.SetData(std::vector<int>{1, 2});
    // Items 5 and 6 are bound before -1 throws at index 2. The length is not updated by then, so
    // it still reads 2 from the previous fill.
    EXPECT_THROW(list.SetData(std::vector<int>{5, 6, -1, 7}), std::runtime_error);
    EXPECT_EQ(list.itemsCount(), 2);
    EXPECT_EQ(list.GetElement(1)->value, 6);  // bound before the failure
    EXPECT_TRUE(list.GetElement(1)->Owner().ActiveSelf());
}

TEST_F(ListFixture, OutOfRangeElementNamesTheIndex) {
    SimpleList<ItemView> list(&blueprint, nullptr);
    list.SetData(std::vector<int>{1});
    // Covers below the range, one past the end of a single-element pool, and far beyond it.
    for (const int index : {-1, 1, 7}) {
        try {
            list.GetElement(index);
            // Reached only when GetElement returned instead of throwing.
            ADD_FAILURE() << index;
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find(std::to_string(index)), std::string::npos) << error.what();
        }
    }
}

TEST_F(ListFixture, ViewWithoutIndexGetsEveryItem) {
    auto& plain = world.Object("Plain", &container).Add<PlainView>();
    SimpleList<PlainView> list(&plain, nullptr);
    UIUtilities::SetData(list, std::vector<std::string>{"a", "b"});
    // PlainView overrides only the SetData without an index, so the text can have arrived only
    // through that one.
    EXPECT_EQ(list.GetElement(1)->text, "b");
    list.ScrollToFirst();  // no scroll view above: nothing happens
}

TEST_F(ListFixture, ScrollingContentThatFitsChangesNothing) {
    auto& viewport = world.Object("viewport");
    auto& viewRect = viewport.Add<engine::ui::UiRect>();
    viewRect.sizeDelta = {200, 200};
    auto& contentObject = world.Object("content", &viewport);
    auto& content = contentObject.Add<engine::ui::UiRect>();
    // Content of 100 in a viewport of 200 leaves no distance to scroll.
    content.sizeDelta = {100, 100};
    auto& item = world.Object("item", &contentObject).Add<engine::ui::UiRect>();
    auto& scroll = viewport.Add<engine::ui::ScrollView>();
    scroll.content = &content;
    const auto before = scroll.normalizedPosition();
    UIUtilities::ScrollTo(&scroll, &item, 0.5f);
    EXPECT_EQ(scroll.normalizedPosition(), before);
    EXPECT_TRUE(UIUtilities::IsVisible(scroll, item));
    // A null scroll view is accepted; returning without a crash is the whole check.
    UIUtilities::ScrollTo(nullptr, &item, 0.5f);
}

TEST(UIUtilitiesTest, EmptySpriteIsMadeOnce) {
    const auto& sprite = UIUtilities::EmptySprite();
    // Compares addresses, so an equal sprite built anew on the second call would fail.
    EXPECT_EQ(&sprite, &UIUtilities::EmptySprite());
    ASSERT_NE(sprite.texture, nullptr);
    EXPECT_EQ(sprite.texture->name, "Empty Sprite");
    EXPECT_EQ(sprite.texture->Width(), 1);
    EXPECT_EQ(sprite.pivot, (engine::math::Vector2{0, 0}));
}

}  // namespace
}  // namespace tamrows::client
