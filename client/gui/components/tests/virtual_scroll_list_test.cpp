#include "client/gui/components/virtual_scroll_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/components/tests/support/list_world.h"
#include "client/gui/components/virtual_scroll_list_state.h"

namespace tamrows::client::testing {
namespace {

using engine::host::testing::InputScript;
using engine::math::Vector2;

// A row of int items with a selection flag and a state; binding throws for `failOn`.
class Row : public engine::core::Component,
            public IDataView<int>,
            public ISelectable,
            public IVirtualScrollListTemporaryState<int> {
public:
    int data = -1;
    bool isSelected = false;
    int stateValue = 0;
    static inline int failOn = -1000;
    void SetData(int value) override {
        if (value == failOn) throw std::runtime_error("row broke");
        data = value;
        // The binding resets the visual state; the list and the containers set it again.
        isSelected = false;
        stateValue = 0;
    }
    bool selected() const override { return isSelected; }
    void SetSelected(bool value) override { isSelected = value; }
    int state() const override { return stateValue; }
    void SetState(int value) override { stateValue = value; }
};

using List = VirtualScrollList<Row, int>;

class MultiList : public List {
public:
    VirtualScrollListMultiSelection<Row, int> multi{*this};
    TemporaryState* tempStateContainer() override { return &multi; }
};

class StateList : public List {
public:
    VirtualScrollListTemporaryState<Row, int, int> states{*this};
    TemporaryState* tempStateContainer() override { return &states; }
};

class CountingList : public List {
public:
    int rebuilds = 0;
    bool switchOff = true;
    void Rebuild() override {
        ++rebuilds;
        List::Rebuild();
    }
    bool allowSwitchOff() const override { return switchOff; }
};

std::vector<int> Items(int n) {
    std::vector<int> items(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) items[static_cast<std::size_t>(i)] = i;
    return items;
}

// A list of 100 × `length` in the middle of the screen with rows of 100 × 50 (template "Row" under
// the list), made inactive so the fields are in place when it is created.
class VirtualScrollListTest : public ::testing::Test {
protected:
    ListWorld lw;
    engine::ui::PointerData drag_ = At(0);

    ~VirtualScrollListTest() override { Row::failOn = -1000; }

    template <class L = List>
    L& Make(float length = 300, float gap = 0, bool withEnds = false) {
        auto& object = lw.world.Object("Virtual", &lw.canvas);
        object.SetActive(false);
        object.Add<engine::ui::UiRect>().sizeDelta = {100, length};
        // The hit target of the list's drags.
        object.Add<engine::ui::UiGraphic>();
        auto& row = lw.world.Object("Row", &object);
        row.Add<engine::ui::UiRect>().sizeDelta = {100, 50};
        Row& blueprint = row.Add<Row>();
        L& list = object.Add<L>();
        list.blueprint = &blueprint;
        list.gap = gap;
        if (withEnds) {
            auto& header = lw.world.Object("Header", &object);
            header.Add<engine::ui::UiRect>().sizeDelta = {100, 20};
            auto& footer = lw.world.Object("Footer", &object);
            footer.Add<engine::ui::UiRect>().sizeDelta = {100, 30};
            list.header = header.Get<engine::ui::UiRect>();
            list.footer = footer.Get<engine::ui::UiRect>();
        }
        object.SetActive(true);
        // The first layout's size change rebuilds in the frame after it.
        lw.world.Frames(2);
        return list;
    }
    // The built run: contiguous, every view active and showing its item, every pooled one inactive.
    static void ExpectInvariants(const List& list) {
        for (std::size_t k = 0; k < list.viewList.size(); ++k) {
            EXPECT_TRUE(list.viewList[k]->Owner().ActiveSelf());
            EXPECT_EQ(list.viewList[k]->data, list.itemData()[static_cast<std::size_t>(list.viewOffset()) + k]);
        }
        for (const Row* pooled : list.viewPool) EXPECT_FALSE(pooled->Owner().ActiveSelf());
        if (list.Count() > 0) {
            EXPECT_FALSE(list.viewList.empty());
        }
    }
    static float Top(const List& list) { return list.layoutViewport.y; }
    static float Bottom(const List& list) { return list.layoutViewport.y + list.layoutViewport.height; }
    // A pointer at `y` pixels above the list's middle, as the event module gives it.
    static engine::ui::PointerData At(float y) {
        engine::ui::PointerData data;
        data.position = ListWorld::kMiddle + Vector2{0, y};
        return data;
    }
};

TEST_F(VirtualScrollListTest, EmptyListLaysOutOnlyHeaderAndFooterAndCannotBeDragged) {
    List& list = Make(300, 5, true);
    list.SetData(std::vector<int>{});
    EXPECT_TRUE(list.viewList.empty());
    engine::ui::UiRect& header = *list.header;
    engine::ui::UiRect& footer = *list.footer;
    EXPECT_TRUE(header.Owner().ActiveSelf());
    EXPECT_TRUE(footer.Owner().ActiveSelf());
    // The footer's top lies at the layout origin, the header's bottom one gap above it.
    EXPECT_FLOAT_EQ(footer.anchoredPosition.y + 30, 0);
    EXPECT_FLOAT_EQ(header.anchoredPosition.y, 5);
    const float top = Top(list);
    list.MoveBy(40);
    list.OnBeginDrag(drag_);
    engine::ui::PointerData moved = At(80);
    list.OnDrag(moved);
    EXPECT_FLOAT_EQ(Top(list), top);
    EXPECT_TRUE(list.viewList.empty());
}

TEST_F(VirtualScrollListTest, ScrollingRecyclesAFixedSetOfViews) {
    List& list = Make();
    list.SetData(Items(1000));
    // Rows 0 … 5 fill the 300 of the viewport.
    ASSERT_EQ(list.viewList.size(), 6u);
    EXPECT_EQ(list.blueprint->data, 0);  // the template itself is the first pooled view
    // Steps up to a viewport long: the rows cover the viewport with at most one row beyond each
    // end, and seven views (six shown, one entering) serve the whole way.
    for (float step : {30.0f, 75.0f, 260.0f, -290.0f, 300.0f, -10.0f, 125.0f, -300.0f, 299.0f}) {
        SCOPED_TRACE(step);
        list.MoveBy(step);
        ExpectInvariants(list);
        const auto first = list.GetLocalRect(*list.viewList.front());
        const auto last = list.GetLocalRect(*list.viewList.back());
        EXPECT_LE(first.y, Top(list));
        EXPECT_GT(first.y + first.height, Top(list));
        EXPECT_GE(last.y + last.height, Bottom(list));
        EXPECT_LT(last.y, Bottom(list));
        EXPECT_LE(list.viewList.size() + list.viewPool.size(), 7u);
    }
    // A jump far beyond keeps the last row it had (now off screen) and builds on from it.
    for (float step : {5000.0f, -3210.0f, 100000.0f}) {
        SCOPED_TRACE(step);
        list.MoveBy(step);
        ExpectInvariants(list);
    }
    EXPECT_EQ(list.viewList.back()->data, 999);
    EXPECT_EQ(list.GetVisibleRange().start, list.viewOffset());
    EXPECT_EQ(list.GetVisibleRange().length, static_cast<int>(list.viewList.size()) - 1);
}

TEST_F(VirtualScrollListTest, ScrollToClampsTheFocusAndTheBorders) {
    List& list = Make(300, 0, true);
    // A focus beyond the end shows the last item, its footer's end on the viewport's end.
    list.SetData(Items(50), 80);
    EXPECT_EQ(list.viewList.back()->data, 49);
    EXPECT_FLOAT_EQ(Bottom(list), list.borderHigh);
    EXPECT_FLOAT_EQ(list.borderHigh, list.GetLocalRect(*list.viewList.back()).y + 50 + 30);
    EXPECT_TRUE(list.footer->Owner().ActiveSelf());
    // Index 0 aims the first row's start at the band's middle; the clamp brings the header in.
    list.ScrollTo(0, false);
    EXPECT_EQ(list.viewOffset(), 0);
    EXPECT_FLOAT_EQ(Top(list), list.borderLow);
    EXPECT_FLOAT_EQ(list.GetLocalRect(*list.viewList.front()).y, list.borderLow + 20);
    EXPECT_TRUE(list.header->Owner().ActiveSelf());
    EXPECT_FALSE(list.footer->Owner().ActiveSelf());
    // A middle item is centred; new data with a negative focus keeps the first row in place.
    Row* shown = list.ScrollTo(20, false);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->data, 20);
    const auto box = list.GetLocalRect(*shown);
    EXPECT_FLOAT_EQ(box.y + box.height / 2, Top(list) + 150);
    const int first = list.viewOffset();
    const float top = Top(list);
    std::vector<int> shifted = Items(50);
    for (int& v : shifted) v += 100;
    list.SetData(shifted, -1);
    EXPECT_EQ(list.viewOffset(), first);
    EXPECT_FLOAT_EQ(Top(list), top);
    ExpectInvariants(list);
    EXPECT_EQ(list.ScrollTo(12345, false)->data, 149);
}

TEST_F(VirtualScrollListTest, ContentShorterThanTheViewportCannotBeScrolled) {
    List& list = Make();
    list.SetData(Items(3));
    EXPECT_FLOAT_EQ(list.borderHigh - list.borderLow, 300);
    list.ScrollTo(2, false);
    const float start = list.borderLow;
    EXPECT_FLOAT_EQ(Top(list), start);
    list.MoveBy(120);
    EXPECT_FLOAT_EQ(list.borderHigh - list.borderLow, 300);
    lw.world.Frames();
    list.OnBeginDrag(drag_);
    list.OnEndDrag(drag_);
    lw.Seconds(1);
    EXPECT_NEAR(Top(list), start, 1);
    EXPECT_EQ(list.viewList.size(), 3u);
}

TEST_F(VirtualScrollListTest, SelectionRaisesOnEveryAssignmentAndMarksTheBuiltView) {
    CountingList& list = Make<CountingList>();
    list.SetData(Items(20));
    int raised = 0;
    auto subscription = list.SelectionChange.Subscribe([&] { ++raised; });
    list.SetSelectedElement(2);
    list.SetSelectedElement(2);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(list.GetRendererIfVisible(2)->isSelected);
    list.SetSelectedElement(3);
    EXPECT_FALSE(list.GetRendererIfVisible(2)->isSelected);
    EXPECT_EQ(list.selection(), 3);
    // A rebinding after scrolling far and back marks the selected row again.
    list.MoveBy(600);
    list.MoveBy(-600);
    EXPECT_TRUE(list.GetRendererIfVisible(3)->isSelected);
    list.SetSelection(99);
    EXPECT_EQ(list.selectedElement(), -1);
    EXPECT_EQ(list.selection(), 0);
    list.SetSelectedElement(4);
    list.switchOff = false;
    list.SetSelection(99);
    EXPECT_EQ(list.selectedElement(), 4);
}

TEST_F(VirtualScrollListTest, SizeChangesInOneFrameRebuildOnceInTheNext) {
    CountingList& list = Make<CountingList>();
    list.SetData(Items(100));
    lw.world.Frames(2);
    const int before = list.rebuilds;
    list.OnRectResized();
    list.OnRectResized();
    EXPECT_EQ(list.rebuilds, before);
    lw.world.Frames();
    EXPECT_EQ(list.rebuilds, before + 1);
    lw.world.Frames(3);
    EXPECT_EQ(list.rebuilds, before + 1);
    // A scroll-to in between cancels the pending one; a later change schedules a new one.
    list.OnRectResized();
    list.ScrollTo(40, true);
    lw.world.Frames(2);
    EXPECT_EQ(list.rebuilds, before + 1);
    // A real change of the rectangle: the new length is read at the rebuild.
    list.Owner().Get<engine::ui::UiRect>()->sizeDelta = {100, 500};
    lw.world.Frames(3);
    EXPECT_EQ(list.rebuilds, before + 2);
    EXPECT_FLOAT_EQ(list.layoutViewport.height, 500);
    ExpectInvariants(list);
}

TEST_F(VirtualScrollListTest, MissingTemplateFailsAndAFailingBindingSparesTheLayout) {
    List& list = Make();
    list.blueprint = nullptr;
    list.viewPool.clear();
    try {
        list.SetData(Items(5));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("Scroll list (", 0), 0u) << message;
        EXPECT_NE(message.find("VirtualScrollList"), std::string::npos) << message;
        EXPECT_NE(message.find(") have no configured item blueprint"), std::string::npos) << message;
    }

    List& other = Make();
    Row::failOn = 2;
    other.SetData(Items(10));
    EXPECT_TRUE(lw.Logged("row broke"));
    EXPECT_EQ(other.viewList.size(), 6u);
    EXPECT_EQ(other.viewList[3]->data, 3);
}

// ---- drags, inertia, scroll bar -------------------------------------------------------------

TEST_F(VirtualScrollListTest, DragPastTheStartMovesAFifthAndReturnsElastically) {
    List& list = Make();
    list.SetData(Items(100));
    lw.world.Frames();
    const float start = Top(list);
    ASSERT_FLOAT_EQ(start, list.borderLow);
    engine::ui::PointerData press = At(0);
    list.OnBeginDrag(press);
    // Pulling the content down by 50 at the start moves it by 10.
    lw.world.Frames();
    engine::ui::PointerData pull = At(-50);
    list.OnDrag(pull);
    ASSERT_FLOAT_EQ(Top(list), start - 10);
    lw.world.Frames();
    engine::ui::PointerData further = At(-100);
    list.OnDrag(further);
    EXPECT_LT(Top(list), start - 10);
    EXPECT_GT(Top(list), start - 30);
    list.OnEndDrag(further);
    EXPECT_TRUE(list.isScrolling());
    lw.Seconds(0.6f);
    EXPECT_FALSE(list.isScrolling());
    // The return ends once less than one unit is left.
    EXPECT_NEAR(Top(list), start, 1);
    ExpectInvariants(list);
}

TEST_F(VirtualScrollListTest, FlingsCarryOnUnlessTheFingerRestedAndStopOnTouch) {
    List& list = Make();
    list.SetData(Items(1000));
    // A quick drag upwards and a release in the next frame: the content carries on.
    InputScript fling(lw.host);
    fling.Drag(ListWorld::kMiddle, ListWorld::kMiddle + Vector2{0, 120}, 4);
    fling.Run();
    lw.world.Frames();
    const float released = Top(list);
    ASSERT_GT(std::abs(released - list.borderLow), 50);
    lw.world.Frames(5);
    EXPECT_TRUE(list.isScrolling());
    const float flying = Top(list);
    EXPECT_GT(std::abs(flying - released), 10);
    // A touch stops it at once.
    engine::ui::PointerData touch = At(0);
    list.OnPointerDown(touch);
    lw.world.Frames(5);
    EXPECT_FALSE(list.isScrolling());
    EXPECT_FLOAT_EQ(Top(list), flying);

    // The same drag with the finger resting three frames before lifting does not fling.
    InputScript rest(lw.host);
    const Vector2 from = ListWorld::kMiddle;
    const Vector2 to = from + Vector2{0, 120};
    rest.Press(from).Then().Move(from + Vector2{0, 40}).Then().Move(to).Then(4).Release(to);
    rest.Run();
    lw.world.Frames();
    const float lifted = Top(list);
    lw.world.Frames(10);
    EXPECT_FLOAT_EQ(Top(list), lifted);
    EXPECT_FALSE(list.isScrolling());
}

TEST_F(VirtualScrollListTest, AFrameWithoutTimeMovesNothingAndGivesNoSpeed) {
    List& list = Make();
    list.SetData(Items(100));
    engine::ui::PointerData press = At(0);
    list.OnBeginDrag(press);
    lw.world.engine.Frame(0);
    engine::ui::PointerData moved = At(30);
    list.OnDrag(moved);
    EXPECT_TRUE(std::isfinite(list.velocity));
    list.OnEndDrag(moved);
    const float at = Top(list);
    lw.world.engine.Frame(0);
    EXPECT_FLOAT_EQ(Top(list), at);
}

TEST_F(VirtualScrollListTest, ScrollBarFollowsTheListWithoutEchoAndDrivesIt) {
    auto& barObject = lw.world.Object("Bar", &lw.canvas);
    barObject.Add<engine::ui::UiRect>();
    auto& bar = barObject.Add<engine::ui::ScrollBar>();
    auto& object = lw.world.Object("Virtual", &lw.canvas);
    object.SetActive(false);
    object.Add<engine::ui::UiRect>().sizeDelta = {100, 300};
    object.Add<engine::ui::UiGraphic>();
    auto& row = lw.world.Object("Row", &object);
    row.Add<engine::ui::UiRect>().sizeDelta = {100, 50};
    CountingList& list = object.Add<CountingList>();
    list.blueprint = &row.Add<Row>();
    list.scrollbar = &bar;
    object.SetActive(true);
    list.SetData(Items(1000));
    EXPECT_FLOAT_EQ(bar.value(), 0);
    // The list's own write does not come back as a scroll.
    const float start = Top(list);
    list.MoveBy(100);
    EXPECT_FLOAT_EQ(Top(list), start + 100);
    EXPECT_GT(bar.value(), 0);
    EXPECT_LT(bar.value(), 0.01f);
    // The bar's ends show the list's ends.
    bar.SetValue(1);
    EXPECT_EQ(list.viewList.back()->data, 999);
    EXPECT_FLOAT_EQ(Bottom(list), list.borderHigh);
    bar.SetValue(0.5f);
    EXPECT_NEAR(list.GetScrollbarPos(), 0.5f, 0.02f);
    bar.SetValue(0);
    EXPECT_EQ(list.viewOffset(), 0);
    EXPECT_FLOAT_EQ(Top(list), list.borderLow);
    // Values that are no numbers are ignored.
    const float zero = Top(list);
    list.MoveBy(70);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        list.ScrollbarScroll(bad);
        EXPECT_FLOAT_EQ(Top(list), zero + 70);
    }
}

// ---- temporary state and multi-selection ----------------------------------------------------

TEST_F(VirtualScrollListTest, MultiSelectionCountsAndEnumeratesTheWholeList) {
    MultiList& list = Make<MultiList>(400);
    list.SetData(Items(100));
    ASSERT_EQ(list.viewList.size(), 8u);
    list.multi.SelectAll(true);
    EXPECT_EQ(list.multi.GetSelectedCount(), 100);
    EXPECT_TRUE(list.multi.IsAllSelected());
    const std::vector<int> all = list.multi.GetAllSelected();
    ASSERT_EQ(all.size(), 100u);
    for (std::size_t i = 0; i < 92; ++i) EXPECT_GE(all[i], 8);
    for (std::size_t i = 92; i < 100; ++i) EXPECT_EQ(all[i], static_cast<int>(i) - 92);
    // An item selected while invisible shows as selected when it scrolls in.
    list.ScrollTo(50, false);
    EXPECT_TRUE(list.GetRendererIfVisible(50)->isSelected);
    EXPECT_EQ(list.multi.GetSelectedCount(), 100);

    list.multi.SelectAll(false);
    EXPECT_TRUE(list.multi.IsNoneSelected());
    list.multi.SelectAll([](const int& v) { return v % 10 == 0; });
    EXPECT_EQ(list.multi.GetSelectedCount(), 10);
    EXPECT_FALSE(list.multi.IsAllSelected());
    // A selected row scrolled out and back stays selected; a cleared one stays cleared.
    list.GetRendererIfVisible(51)->SetSelected(true);
    list.ScrollTo(0, false);
    list.ScrollTo(51, false);
    EXPECT_TRUE(list.GetRendererIfVisible(51)->isSelected);
    EXPECT_TRUE(list.GetRendererIfVisible(50)->isSelected);
    EXPECT_FALSE(list.GetRendererIfVisible(52)->isSelected);
    EXPECT_EQ(list.multi.GetSelectedCount(), 11);
    // New data drops every stored entry.
    list.SetData(Items(100), -1);
    EXPECT_TRUE(list.multi.invisibleSelected.empty());
}

TEST_F(VirtualScrollListTest, GenericStateFollowsItemsAndEnumeratesAll) {
    StateList& list = Make<StateList>();
    list.SetData(Items(30));
    list.GetRendererIfVisible(1)->SetState(7);
    list.ScrollTo(25, false);
    EXPECT_EQ(list.states.invisibleStates.at(1), 7);
    list.states.UpdateAll([](const int& item, int& state) { state += item; });
    list.ScrollTo(0, false);
    EXPECT_EQ(list.GetRendererIfVisible(1)->state(), 8);
    EXPECT_EQ(list.GetRendererIfVisible(2)->state(), 2);
    const auto entries = list.states.Entries();
    ASSERT_EQ(entries.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].first, i);
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].second, i == 1 ? 8 : i);
    }
    // New data drops every stored entry.
    list.ScrollTo(25, false);
    ASSERT_FALSE(list.states.invisibleStates.empty());
    list.SetData(Items(30), -1);
    EXPECT_TRUE(list.states.invisibleStates.empty());
}

}  // namespace
}  // namespace tamrows::client::testing
