/*
 * Exercises building blocks of GUI components inside a GuiWorld: moving a selection, finding an
 * owner up the hierarchy, following a profile module and building lists from prototypes. Small
 * subclasses record what the code under test does to them, through a counter, a vector of values
 * or an object's name, and the tests compare those records. Destruction by the list code is
 * checked after world.Frames() has run. The profile test also works on state reached through
 * static functions, so it resets the module registry first and clears the event listeners last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/components/multi_list_builder.h"
#include "client/gui/components/owner_components.h"
#include "client/gui/components/profile_widget.h"
#include "client/gui/components/selected_tab.h"
#include "client/gui/components/selection.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "engine/ui/ui_rect.h"
#include "shared/runtime/client_profile.h"

namespace tamrows::client::testing {
namespace {

class Member : public ISelectable {
public:
    bool flag = false;
    int sets = 0;
    bool selected() const override { return flag; }
    void SetSelected(bool value) override {
        flag = value;
        ++sets;
    }
};

// The tab group of a tab bar: a component holding a simple group of SelectedTab.
class TabBar : public engine::core::Component, public ISelectionGroup<SelectedTab> {
public:
    SimpleSelectionGroup<SelectedTab> group;
    SelectedTab* selected() const override { return group.selected(); }
    void SetSelected(SelectedTab* member) override { group.SetSelected(member); }
};

TEST(SelectionTest, TheSimpleGroupMovesTheFlag) {
    Member first, second;
    SimpleSelectionGroup<Member> group;
    group.SetSelected(&first);
    EXPECT_TRUE(first.flag);
    group.SetSelected(&second);
    EXPECT_FALSE(first.flag);
    EXPECT_TRUE(second.flag);
    EXPECT_EQ(group.selected(), &second);
    // The same member again: only a cleared flag is set again, the others are left alone.
    const int firstSets = first.sets;
    // A second write would raise sets to 2, so the count of 1 shows that a member already flagged
    // is skipped.
    group.SetSelected(&second);
    EXPECT_EQ(second.sets, 1);
    // Clears the flag behind the group's back: the group still holds second, yet must notice the
    // cleared flag and set it again.
    second.flag = false;
    group.SetSelected(&second);
    EXPECT_TRUE(second.flag);
    EXPECT_EQ(first.sets, firstSets);
    group.SetSelected(nullptr);
    EXPECT_FALSE(second.flag);
    // With no member left there is no flag to clear, and the group has to accept null twice in a
    // row.
    group.SetSelected(nullptr);
    EXPECT_EQ(group.selected(), nullptr);
}

TEST(SelectionTest, SelectedTabsSelectThemselvesInTheGroupAbove) {
    GuiWorld world;
    engine::core::SceneObject& bar = world.Object("Bar");
    auto& group = bar.Add<TabBar>();
    auto& one = world.Object("One", &bar).Add<SelectedTab>();
    auto& two = world.Object("Two", &bar).Add<SelectedTab>();
    EXPECT_FALSE(one.selected());
    one.SelectClick();
    EXPECT_TRUE(one.selected());
    two.SelectClick();
    EXPECT_FALSE(one.selected());
    EXPECT_TRUE(two.selected());
    EXPECT_EQ(group.selected(), &two);
    // Without a group above, nothing happens.
    auto& lone = world.Object("Lone").Add<SelectedTab>();
    lone.SelectClick();
    EXPECT_FALSE(lone.selected());
}

class Panel : public engine::core::Component {};
class PanelButton : public OwnerTouchReactionButton<Panel> {};
class PanelToggle : public Selectable<Panel> {
public:
    void OnPointerClick(engine::ui::PointerData&) override {}
};

TEST(OwnerLookupTest, AButtonWhoseOwnerIsOnAnInactiveParentStillFindsIt) {
    GuiWorld world;
    engine::core::SceneObject& panelObject = world.Object("Panel");
    auto& panel = panelObject.Add<Panel>();
    engine::core::SceneObject& row = world.Object("Row", &panelObject);
    auto& button = world.Object("Button", &row).Add<PanelButton>();
    auto& toggle = world.Object("Toggle", &row).Add<PanelToggle>();
    // Hidden before the first owner() call here, so a search limited to active objects would come
    // back empty.
    panelObject.SetActive(false);
    EXPECT_EQ(button.owner(), &panel);
    EXPECT_EQ(toggle.owner(), &panel);
    // Cached while it lives; looked up again once it is gone.
    panelObject.SetActive(true);
    // This Panel is closer to the button than the first one, so a fresh search would return it;
    // getting panel shows that the cached owner is used.
    auto& nearer = row.Add<Panel>();
    EXPECT_EQ(button.owner(), &panel);
    engine::core::DestroyNow(&panel);
    EXPECT_EQ(button.owner(), &nearer);
}

class Garden : public korv::Module<Garden> {
public:
    int flowers = 0;
};

class FakeClientProfile final : public korv::ClientProfile {
public:
    // The constructor makes this the current profile and the destructor leaves none, so two
    // instances must not overlap.
    FakeClientProfile() { korv::Profile::SetCurrent(this); }
    ~FakeClientProfile() override { korv::Profile::SetCurrent(nullptr); }
    using korv::Profile::GetModule;
    std::string id() const override { return "client"; }
    // Ignores the requested type and hands out the one garden. The using declaration above keeps
    // the base's other GetModule overloads visible beside this override.
    korv::ModuleBase& GetModule(std::type_index, bool) override { return garden; }
    korv::Timestamp time() const override { return korv::Timestamp(1); }
    std::string hash() const override { return {}; }
    void setHash(std::string_view) override {}
    void ApplyClientPatch(const korv::ProfileData&) override {}
    Garden garden;
};

class GardenWidget : public ProfileWidget<Garden> {
public:
    std::vector<int> seen;
    // Each call adds one entry, so seen gives both the number of updates and their values; -1
    // marks an update without a module.
    void UpdateData() override { seen.push_back(module() != nullptr ? module()->flowers : -1); }
};

TEST(ProfileWidgetTest, AnEnabledWidgetUpdatesAtOnceWithALoadedProfileAndWhileEnabledOnly) {
    korv::ModuleBase::ResetRegistry();
    korv::ModuleBase::Register<Garden>();
    GuiWorld world;
    FakeClientProfile profile;
    profile.initialized = true;
    profile.garden.flowers = 3;
    engine::core::SceneObject& object = world.Object("Widget");
    auto& widget = object.Add<GardenWidget>();
    EXPECT_EQ(widget.seen, std::vector<int>{3});
    profile.garden.flowers = 4;
    profile.garden.NotifyChanges();
    EXPECT_EQ(widget.seen, (std::vector<int>{3, 4}));
    widget.SetEnabled(false);
    profile.garden.NotifyChanges();
    EXPECT_EQ(widget.seen.size(), 2u);
    korv::ModuleBase::ClearAllEventListeners();
}

// A container with two hidden prototypes, "Card" and "Banner".
class MultiListTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below are initialised from it in declaration
    // order.
    GuiWorld world;
    engine::core::SceneObject& container = world.Object("Container");
    engine::core::SceneObject& card = world.Object("Card", &container);
    engine::core::SceneObject& banner = world.Object("Banner", &container);

    void SetUp() override {
        card.Add<engine::ui::UiRect>();
        banner.Add<engine::ui::UiRect>();
        card.SetActive(false);
        banner.SetActive(false);
    }
};

TEST_F(MultiListTest, EachBatchReusesThePrototypeFirstAndClearDestroysTheCopies) {
    MultiListBuilderHelper builder(&container);
    engine::core::SceneObject* first = builder.AddOrCopyElement(&card);
    engine::core::SceneObject* copy = builder.AddOrCopyElement(&card);
    EXPECT_EQ(first, &card);
    EXPECT_NE(copy, &card);
    EXPECT_TRUE(card.ActiveSelf());
    EXPECT_EQ(builder.count(), 2);
    EXPECT_EQ(builder.GetElements<engine::ui::UiRect>().size(), 2u);
    // Turns null once the copy is destroyed, which the raw pointer would not show.
    const engine::core::ObjectRef<engine::core::SceneObject> firstCopy(copy);
    builder.Clear();
    EXPECT_FALSE(card.ActiveSelf());
    EXPECT_EQ(builder.count(), 0);
    // After Clear the prototype is free again, so the batch starts with it and the next request
    // makes a new copy.
    EXPECT_EQ(builder.AddOrCopyElement(&card), &card);
    engine::core::SceneObject* second = builder.AddOrCopyElement(&card);
    world.Frames();
    EXPECT_EQ(firstCopy.Get(), nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(builder.copies->size(), 1u);
    EXPECT_EQ(builder.AddOrCopyElement<engine::ui::UiRect>(nullptr), nullptr);
    EXPECT_EQ(builder.count(), 2);
    // Taking one back: a copy is destroyed, a prototype hidden.
    builder.RemoveElement(&card);
    EXPECT_FALSE(card.ActiveSelf());
    // The card is already hidden and out of the list; the copy remains, so the count is 1 after
    // both calls.
    builder.RemoveElement(&card);
    EXPECT_EQ(builder.count(), 1);
}

class Labels : public MultiList<std::string> {
public:
    using MultiList::MultiList;
    engine::core::SceneObject* card = nullptr;
    engine::core::SceneObject* banner = nullptr;

protected:
    void AddElement(const std::string& item) override {
        // A leading ! selects the banner: for a, !b, c the elements are the card itself, the
        // banner itself and a copy of the card.
        engine::core::SceneObject* element = AddOrCopyElement(item.starts_with("!") ? banner : card);
        // The name carries the item, so the order can be read back from elements. Prototypes are
        // renamed too.
        element->name = item;
    }
};

TEST_F(MultiListTest, AMultiListBuildsEachItemFromItsPrototypeInOrder) {
    Labels labels(&container);
    labels.card = &card;
    labels.banner = &banner;
    labels.SetData(std::vector<std::string>{"a", "!b", "c"});
    std::vector<std::string> names;
    for (const auto& element : labels.elements) names.push_back(element->name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "!b", "c"}));
    // Needs the banner alone: the copy made for c is destroyed and the card hidden, which leaves
    // the two prototypes as children.
    labels.SetData(std::vector<std::string>{"!x"});
    world.Frames();
    EXPECT_EQ(container.Children().size(), 2u);
    EXPECT_TRUE(banner.ActiveSelf());
    EXPECT_FALSE(card.ActiveSelf());
}

TEST_F(MultiListTest, APlaceholderRemovesItselfWhenTheGameRuns) {
    engine::core::SceneObject& preview = world.Object("Preview", &container);
    preview.Add<engine::ui::UiRect>();
    // A third child beside card and banner; after the frames two children remain.
    preview.Add<ListPlaceholder>().target = &card;
    world.Frames();
    EXPECT_EQ(container.Children().size(), 2u);
}

}  // namespace
}  // namespace tamrows::client::testing
