/*
 * Tests the view of a single item stack, the list that makes one view per stack, and the message
 * box that uses such a list. A view gets its stack through SetData, and its mode decides whether
 * the label shows the stack's own amount, the inventory count, or what is there against what is
 * needed. A ResourceFake holds items back without changing the profile; views whose mode depends
 * on the inventory listen for this and refresh while frames run. Captions are compared as a format
 * name followed by its values, such as "Relative 1000 5".
 */
#include "client/widgets/item_stack_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/components/ui_utilities.h"
#include "client/gui/core/message_box_popup.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/presentation_services.h"
#include "engine/ui/sprite_image.h"
#include "shared/cheats/cheat_award.h"
#include "shared/profile/status.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using Mode = ItemStackView::ViewMode;

// A view that counts how often its stack was set.
class CountingView final : public ItemStackView {
public:
    int sets = 0;
    // A refresh after an inventory change also arrives through this virtual method, so sets counts
    // refreshes as well as direct calls. The override hides the base class's other overloads,
    // which is why the using-declaration below is needed.
    void SetData(ItemStack stack) override {
        ++sets;
        ItemStackView::SetData(stack);
    }
    using ItemStackView::SetData;
};

class ItemStackViewTest : public WidgetTest {
protected:
    // A view in `mode` with an icon and a count label, enabled.
    template <class T = ItemStackView>
    T& View(Mode mode, std::string name = "View") {
        engine::core::SceneObject& object = world.gui.Object(name, &canvas);
        // The object stays off while mode, icon and count are filled in, so the view is first
        // enabled with all three in place.
        object.SetActive(false);
        auto& view = object.Add<T>();
        view.mode = mode;
        view.icon = &world.gui.Object("Icon", &object).Add<engine::ui::SpriteImage>();
        view.count = &world.gui.Object("Count", &object).Add<LText>();
        object.SetActive(true);
        return view;
    }
    static std::string Count(const ItemStackView& view) { return Caption(*view.count); }
};

TEST_F(ItemStackViewTest, RequiredCountsAreShortenedToOneDecimalHalvesToEven) {
    struct Case {
        std::int32_t have;
        bool reduce;
        std::string caption;
    };
    // Shortening starts above 1000. 1.25 becomes 1.2 and 1.35 becomes 1.4, as a half goes to the
    // even digit. 999999 is 999.999 thousand and rounds to 1000 but keeps the K, so the unit is
    // chosen before rounding. Without shortening, 1250000 is printed in exponent form, having more
    // than six digits.
    const Case cases[] = {
        {1000, true, "Relative 1000 5"},
        {1001, true, "RelativeReducedK 1 5"},
        {1250, true, "RelativeReducedK 1.2 5"},
        {1350, true, "RelativeReducedK 1.4 5"},
        {999999, true, "RelativeReducedK 1000 5"},
        {1250000, true, "RelativeReducedM 1.2 5"},
        {1250000, false, "Relative 1.25e+06 5"},
        {3, true, "Relative 3 5"},
    };
    ItemStackView& view = View(Mode::Required);
    for (const Case& c : cases) {
        SetMoney(c.have);
        view.reduceCount = c.reduce;
        view.SetData(ItemStack::Money(5));
        EXPECT_EQ(Count(view), c.caption) << c.have;
        // Of the rows, 3 against a need of 5 is the one that falls short. The colour with every
        // part zero stands for no colour of its own.
        const engine::math::Color expected = c.have < 5 ? ItemStackView::kNotEnoughColor : engine::math::Color{0, 0, 0, 0};
        EXPECT_EQ(view.count->valueColor, expected) << "a shortage colours the have value, enough clears it";
    }
}

TEST_F(ItemStackViewTest, ModesChooseTheCountAndNothingHidesTheView) {
    SetMoney(100);
    // Stays alive for the whole test. The Inventory row shows 100 - 30 = 70, while both Required
    // rows still show the full 100 as what is there.
    const ResourceFake reservation(ItemStack::Money(30));
    struct Case {
        Mode mode;
        std::string caption;
        bool countShown;
    };
    const Case cases[] = {
        {Mode::Amount, "7", true},
        {Mode::Icon, "<none>", false},
        {Mode::Inventory, "70", true},
        {Mode::Required, "Relative 100 7", true},
        {Mode::RequiredExpeditionItemConsumer, "Relative 100 7", true},
    };
    for (const Case& c : cases) {
        ItemStackView& view = View(c.mode);
        view.SetData(ItemStack::Money(7));
        // The Icon mode hides the label, so its caption in the table is a filler and is not
        // compared.
        if (c.countShown) {
            EXPECT_EQ(Count(view), c.caption) << static_cast<int>(c.mode);
        }
        EXPECT_EQ(view.count->Owner().ActiveSelf(), c.countShown);
        // A default-built stack is the Nothing stack.
        view.SetData(ItemStack());
        EXPECT_FALSE(view.Owner().ActiveSelf()) << "a Nothing stack hides the whole view";
    }
}

TEST_F(ItemStackViewTest, CountingViewsFollowReservationsAmountViewsDoNot) {
    SetMoney(100);
    CountingView& required = View<CountingView>(Mode::Required, "Required");
    CountingView& amount = View<CountingView>(Mode::Amount, "Amount");
    CountingView& shown = View<CountingView>(Mode::Inventory, "Inventory");
    for (CountingView* view : {&required, &amount, &shown}) view->SetData(ItemStack::Money(5));
    EXPECT_TRUE(required.subscribed());
    EXPECT_FALSE(amount.subscribed());
    // Lets the notifications from the setup pass first, so that the numbers taken next are a clean
    // baseline and the single extra call below can be put down to the reservation.
    world.Frames();
    const int requiredSets = required.sets, amountSets = amount.sets;
    auto reservation = std::make_unique<ResourceFake>(ItemStack::Money(40));
    world.Frames();
    EXPECT_EQ(required.sets, requiredSets + 1) << "a reservation change refreshes a Required view";
    EXPECT_EQ(amount.sets, amountSets) << "an Amount view never listens";
    EXPECT_EQ(Count(shown), "60");
    // Giving the reservation up is a change too: the Inventory view goes from 60 back to 100 with
    // no new SetData call from the test.
    reservation->Dispose();
    world.Frames();
    EXPECT_EQ(Count(shown), "100");
    // A disabled view stops listening.
    required.Owner().SetActive(false);
    EXPECT_FALSE(required.subscribed());
    const int before = required.sets;
    // The money does change here, so an unchanged counter shows that the disabled view was not
    // reached.
    SetMoney(50);
    world.Frames();
    EXPECT_EQ(required.sets, before);
}

TEST_F(ItemStackViewTest, RewardsOrIconPicksTheStackBesideExperience) {
    ItemStackView& view = View(Mode::Amount);
    // Two stacks of which one is experience: the other one is picked, whichever comes first.
    const std::vector<ItemStack> pair{ItemStack::Experience(3), ItemStack::Money(9)};
    view.SetRewardsOrIcon(pair);
    // Equality of stacks compares the item and not the amount, so this line checks the kind; where
    // the number matters it is compared on its own or with EqualWithAmount.
    EXPECT_EQ(view.stack(), ItemStack::Money(9));
    const std::vector<ItemStack> reversed{ItemStack::Money(4), ItemStack::Experience(3)};
    view.SetRewardsOrIcon(reversed);
    EXPECT_EQ(view.stack().amount, 4);
    // With three stacks none is singled out, even though one of them is experience.
    const std::vector<ItemStack> three{ItemStack::Money(1), ItemStack::Cash(2), ItemStack::Experience(3)};
    view.SetRewardsOrIcon(three);
    EXPECT_EQ(Count(view), "") << "the gift icon with an empty count";
    view.SetRewardsOrIcon({});
    EXPECT_EQ(Count(view), "");
}

// An item-stack list over the reward icons' overlay: the item drop template and a canvas.
class ItemStackListTest : public ItemStackViewTest {
protected:
    ItemStackListTest() {
        // SpawnRewards puts the flying icons under this canvas, where the test then finds them as
        // its children.
        world.controller->overayCanvas = &world.gui.Object("Overlay");
        auto& templ = world.gui.Object("ItemDrop");
        // The template itself stays off; the icons on the overlay are separate objects.
        templ.SetActive(false);
        auto& drop = templ.Add<ItemDropView>();
        drop.icon = &world.gui.Object("Icon", &templ).Add<engine::ui::SpriteImage>();
        content.itemDrop = &drop;
        // The stated return type matters: without it the lambda would return a copy of the
        // content. It also captures this, so the destructor has to reset the services before the
        // fixture is gone.
        PresentationServices::Current().globalContent = [this]() -> const PresentationContent& { return content; };
    }
    ~ItemStackListTest() override {
        PresentationServices::Reset();
    }
    PresentationContent content;
};

TEST_F(ItemStackListTest, ASpawnHidesEachElementAsItsIconLeaves) {
    ItemStackView& templ = View(Mode::Amount, "Element");
    ItemStackList list(&templ);
    const std::vector<ItemStack> stacks{ItemStack::Money(5), ItemStack::Cash(2), ItemStack::Experience(8)};
    UIUtilities::SetData(list, stacks);
    ASSERT_EQ(list.Elements().size(), 3u);
    // Gives the elements the x positions 100, 200 and 300, so that each icon can be traced back to
    // the element it left.
    for (std::size_t i = 0; i < 3; ++i) list.Elements()[i]->Owner().SetPosition({100.0f * static_cast<float>(i + 1), 50, 0});
    // Shared, because each icon keeps a reference to the same reservation, which the loop below
    // checks.
    auto reservation = std::make_shared<ResourceFake>(std::span<const ItemStack>(stacks));
    list.SpawnRewards(reservation);
    const auto icons = world.controller->overayCanvas->Children();
    ASSERT_EQ(icons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(list.Elements()[i]->Owner().ActiveSelf()) << "element " << i << " hides once its icon is out";
        auto* icon = icons[i]->Get<ItemDropView>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->stack, stacks[i]);
        EXPECT_EQ(icon->fake, reservation) << "every icon holds the given reservation";
        EXPECT_EQ(icon->Owner().Position().x, 100.0f * static_cast<float>(i + 1));
    }
    reservation->Dispose();
}


TEST_F(ItemStackViewTest, AMessageBoxShowsItsItemsOneViewPerStack) {
    // Puts the widgets' hooks in place before the box is shown. The test never adds the
    // ItemStackListView that it later finds on the container.
    InstallWidgetGuiServices(GuiServices::Current());
    auto& box = world.LoadedScreen<MessageBoxPopup>("Box");
    engine::core::SceneObject& items = world.gui.Object("Items", &box.Owner());
    box.itemsContainer = &items;
    // This child of the container is the template; the list shows one copy of it per stack.
    engine::core::SceneObject& element = world.gui.Object("Element", &items);
    auto& templ = AddRead<ItemStackView>(element);
    templ.count = &AddRead<LText>(world.gui.Object("Count", &element));
    auto p = std::make_shared<MessageBoxPopupParams>(korv::localization::LString::FromText("Body"),
                                                     korv::localization::LString::FromText("Title"));
    p->items = std::vector<ItemStack>{ItemStack::Money(5), ItemStack::Cash(2)};
    (void)MessageBoxPopup::Show(p);
    world.Frames(3);
    EXPECT_TRUE(items.ActiveSelf());
    ItemStackListView* list = items.Get<ItemStackListView>();
    ASSERT_NE(list, nullptr);
    const auto shown = list->list.Elements();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->stack(), ItemStack::Money(5));
    EXPECT_EQ(Count(*shown[1]), "2");
    // A copy that kept the template's pointer would write its number into the template's label,
    // and the copies would overwrite each other there.
    EXPECT_NE(shown[1]->count.Get(), templ.count.Get()) << "each copy shows its own count";
    // A box without items hides the container.
    box.Close();
    world.Frames(3);
    (void)MessageBoxPopup::Show(std::make_shared<MessageBoxPopupParams>(korv::localization::LString::FromText("Body"),
                                                                        korv::localization::LString::FromText("Title")));
    world.Frames(3);
    // The same container was active for the first box, so opening a box without items has to turn
    // it off again.
    EXPECT_FALSE(items.ActiveSelf());
}


TEST_F(ItemStackViewTest, TheDebugClickAwardsAMillionOrWithControlSpendsTheWholeCount) {
    // The profile is given this local object, so the test can switch the cheater flag on later and
    // the profile sees it.
    Status status;
    profile.Add(status);
    SetMoney(42);
    ItemStackView& view = View(Mode::Amount);
    view.SetData(ItemStack::Money(5));
    EXPECT_TRUE(view.HandleDebugClick(nullptr)) << "handled even where cheats are off";
    EXPECT_TRUE(sender->sent.empty());
    // The flag is static. It is saved here and put back before the first ASSERT that follows, so
    // an early exit cannot leave cheats on for later tests.
    const bool cheats = korv::BuildVersion::Cheats;
    korv::BuildVersion::Cheats = true;
    status.cheater = true;
    EXPECT_TRUE(view.HandleDebugClick(nullptr));
    engine::host::testing::InputScript hold(world.gui.host());
    // Control is pressed and no release is scripted, so it is still down when the view is clicked
    // after Run.
    hold.Key(engine::platform::Key::LeftControl, true).Then(2);
    hold.Run();
    EXPECT_TRUE(view.HandleDebugClick(nullptr));
    korv::BuildVersion::Cheats = cheats;
    ASSERT_EQ(sender->sent.size(), 2u);
    const auto* award = dynamic_cast<const Cheat::Award*>(sender->sent[0].get());
    ASSERT_NE(award, nullptr);
    ASSERT_EQ(award->awards.size(), 1u);
    // The award is a fixed million of the view's item and does not depend on the 5 that the view
    // shows.
    EXPECT_TRUE(award->awards[0].EqualWithAmount(ItemStack::Money(1000000)));
    EXPECT_TRUE(award->spend.empty());
    const auto* spend = dynamic_cast<const Cheat::Award*>(sender->sent[1].get());
    ASSERT_NE(spend, nullptr);
    ASSERT_EQ(spend->spend.size(), 1u);
    // Spending takes the 42 from the inventory, again not the 5 in the view.
    EXPECT_TRUE(spend->spend[0].EqualWithAmount(ItemStack::Money(42))) << "the whole inventory count";
    EXPECT_TRUE(spend->awards.empty());
}

}  // namespace
}  // namespace tamrows::client::testing
