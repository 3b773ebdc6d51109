#include "client/screens/home/production/need_resources_craft_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/screens/home/common/expedition_behaviour.h"
#include "client/screens/home/production/tests/support/production_world.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/economy/currency_amount.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using korv::Timestamp;

// The node behaviour of the workshop; Stop completes it.
class FakeNode final : public ExpeditionBehaviour {
public:
    std::shared_ptr<configs::ExpeditionNode> node() const override { return config; }
    std::shared_ptr<configs::ExpeditionNode> config = std::make_shared<configs::ENodeMultiCraft>();
};

// An expedition workshop as a map object would give it: its slots, recipes and queue, and a
// record of the starts and collects asked for (answered at once).
class FakeWorkshop final : public EntityBehaviour, public ICraftScreenTarget {
public:
    ExpeditionBehaviour* expedition() const override { return node.get(); }
    std::int32_t craftSlotCount() const override { return slots; }
    korv::localization::LStringPtr entityName() const override { return korv::localization::LString::FromText("Workshop"); }
    std::vector<configs::MultiCraftRecipe> GetProducts() const override { return products; }
    std::vector<std::int32_t> GetQueue() const override { return queue; }
    Timestamp GetStartTime() const override { return start; }
    korv::Task<void> Collect(engine::core::SceneObject*, std::int32_t cash) override {
        collected.push_back(cash);
        return korv::Task<void>::Completed();
    }
    korv::Task<void> StartProduction(std::int32_t index, engine::core::SceneObject*) override {
        started.push_back(index);
        return korv::Task<void>::Completed();
    }
    bool CanProduce(std::int32_t) const override { return allowed; }

    std::unique_ptr<FakeNode> node = std::make_unique<FakeNode>();
    std::int32_t slots = 2;
    std::vector<configs::MultiCraftRecipe> products;
    std::vector<std::int32_t> queue;
    Timestamp start = Timestamp::Null;
    bool allowed = true;
    std::vector<std::int32_t> collected;
    std::vector<std::int32_t> started;
};

// The craft screen with a card, a slot and an ingredient template, over a workshop of two
// recipes: a loaf of bread from a flour (10 minutes) and three buns (5 minutes).
class NeedResourcesCraftScreenTest : public ::testing::Test {
protected:
    NeedResourcesCraftScreenTest() {
        // A cash a minute: ten minutes left cost 10.
        global->speedupPrices = {{korv::Duration::Days(1), korv::Duration::Minutes(1)}};
        global->speedupTypes.resize(static_cast<std::size_t>(configs::SpeedupType::ExpeditionCraft) + 1);
        w.world.configs->Reload({w.world.home, w.world.lagoon, flour, bread, bun, global});
        screen = &w.Screen<NeedResourcesCraftScreen>("NeedResourcesCraftScreen", [this](NeedResourcesCraftScreen& s,
                                                                                     engine::core::SceneObject& o) {
            s.fade = &w.Fade(o);
            s.header = &w.Label(o, "Header");
            s.itemName = &w.Label(o, "Name");
            s.time = &w.Label(o, "Time");
            s.produceCount = &w.Label(o, "Count");
            s.startButton = &w.Part(o, "Start");
            s.startButton->Add<engine::ui::Button>();
            engine::core::SceneObject& speedup = w.Part(o, "Speedup");
            auto& button = speedup.Add<CashButton>();
            button.amount = &w.Label(speedup, "Price");
            s.speedupButton = &button;
            engine::core::SceneObject& slots = w.Part(o, "Slots");
            engine::core::SceneObject& slot = w.Part(slots, "Slot");
            engine::core::SceneObject& slotIcon = w.Part(slot, "Icon");
            engine::core::SceneObject& ready = w.Part(slot, "Ready");
            slotIcon.Add<engine::ui::SpriteImage>();
            NeedResourceSlotView& view = AddRead<NeedResourceSlotView>(slot);
            view.icon = slotIcon.Get<engine::ui::SpriteImage>();
            view.timeLeft = &w.Label(slot, "Left");
            view.ready = &ready;
            s.slotList.view = &view;
            engine::core::SceneObject& cards = w.Part(o, "Cards");
            engine::core::SceneObject& card = w.Part(cards, "Card");
            engine::core::SceneObject& frame = w.Part(card, "Frame");
            NeedResourcesCraftRecipeView& cardView = AddRead<NeedResourcesCraftRecipeView>(card);
            cardView.count = &w.Label(card, "Count");
            cardView.selectedGroup = &frame;
            s.recipeList.view = &cardView;
            s.dropTarget = &w.Part(o, "Drop").Add<DropTarget>();
            engine::core::SceneObject& ingredients = w.Part(o, "Ingredients");
            s.ingredientList.view = &AddRead<ItemStackView>(w.Part(ingredients, "Ingredient"));
        });
        configs::MultiCraftRecipe loaf;
        loaf.product = ItemStack::Item(bread.get(), 1);
        loaf.price = {ItemStack::Item(flour.get(), 1)};
        loaf.duration = korv::Duration::Minutes(10);
        configs::MultiCraftRecipe buns;
        buns.product = ItemStack::Item(bun.get(), 3);
        buns.duration = korv::Duration::Minutes(5);
        workshop = &w.Entity("Workshop", 6).Owner().Add<FakeWorkshop>();
        workshop->products = {loaf, buns};
        w.Attach(*workshop->controller());
    }
    ~NeedResourcesCraftScreenTest() override {
        if (screen->visible()) screen->Close();
        w.Pass();
    }
    void Open() {
        (void)NeedResourcesCraftScreen::Show(*workshop);
        w.Pass();
        ASSERT_TRUE(screen->visible());
    }
    bool StartEnabled() const { return screen->startButton->Get<engine::ui::Button>()->interactable; }

    ProductionWorld w;
    std::shared_ptr<configs::ItemData> flour = configs::testing::MakeItem<configs::ItemData>(0x7301, "flour");
    std::shared_ptr<configs::ItemData> bread = configs::testing::MakeItem<configs::ItemData>(0x7302, "bread");
    std::shared_ptr<configs::ItemData> bun = configs::testing::MakeItem<configs::ItemData>(0x7303, "bun");
    std::shared_ptr<configs::GlobalConfigs> global = configs::testing::MakeItem<configs::GlobalConfigs>(0x7304, "global");
    NeedResourcesCraftScreen* screen = nullptr;
    FakeWorkshop* workshop = nullptr;
};

// Two slots and a loaf of 10 minutes started now: slot 1 holds the loaf with its end 10 minutes
// away, slot 2 is empty, a slot is free and the speed-up offers the price of 10 minutes.
TEST_F(NeedResourcesCraftScreenTest, OneQueuedCraftFillsTheFirstSlotAndLeavesAStart) {
    workshop->queue = {0};
    workshop->start = Timestamp::Now();
    Open();
    const std::vector<NeedResourceSlotView*> slots = screen->slotList.Elements();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_TRUE(slots[0]->icon->Owner().ActiveSelf());
    EXPECT_TRUE(slots[0]->timeLeft->Owner().ActiveSelf());
    EXPECT_FALSE(slots[0]->ready->ActiveSelf());
    EXPECT_FALSE(slots[1]->icon->Owner().ActiveSelf());
    EXPECT_FALSE(slots[1]->timeLeft->Owner().ActiveSelf());
    EXPECT_EQ(screen->firstEndTime, workshop->start + korv::Duration::Minutes(10));
    EXPECT_TRUE(screen->canStart);
    EXPECT_TRUE(StartEnabled());
    ASSERT_TRUE(screen->speedupButton->Owner().ActiveSelf());
    EXPECT_EQ(screen->speedupButton->cash(), 10) << "ten minutes at a cash a minute";
}

// The speed-up pays the running craft's price through the target's collect: with too little cash
// nothing is collected; with the price held the target collects paying it.
TEST_F(NeedResourcesCraftScreenTest, TheSpeedupCollectsPayingThePriceOfTheTimeLeft) {
    workshop->queue = {0};
    workshop->start = Timestamp::Now();
    Open();
    for (const std::int32_t cash : {9, 10}) {
        SCOPED_TRACE(cash);
        auto held = std::make_shared<CurrencyAmount>();
        held->count = cash;
        w.profile.inventory.currency[configs::CurrencyType::Cash] = held;
        w.profile.inventory.NotifyChanges();
        screen->SpeedupClick();
        w.Frames(2);
        EXPECT_FALSE(w.screens->locked());
    }
    EXPECT_EQ(workshop->collected, (std::vector<std::int32_t>{10}));
}

// A card dropped on the drop area starts its own recipe, whichever card is selected; a drop with
// no card dragged starts the selected one.
TEST_F(NeedResourcesCraftScreenTest, ACardDroppedOnTheDropAreaStartsItsRecipe) {
    Open();
    const std::vector<NeedResourcesCraftRecipeView*> cards = screen->recipeList.Elements();
    ASSERT_EQ(cards.size(), 2u);
    screen->SetSelected(cards[0]);
    engine::ui::PointerData drag;
    drag.dragging = true;
    drag.dragObject = &cards[1]->Owner();
    screen->dropTarget->OnDropped(drag);
    w.Frames(2);
    EXPECT_EQ(workshop->started, (std::vector<std::int32_t>{1})) << "the buns, dragged";
    screen->SetSelected(cards[1]);
    engine::ui::PointerData tap;
    screen->dropTarget->OnDropped(tap);
    w.Frames(2);
    EXPECT_EQ(workshop->started, (std::vector<std::int32_t>{1, 1})) << "nothing dragged: the selected buns";
}

// The queue decides the slots: as long as the slot count leaves no start (whatever the recipe),
// longer gives every queued craft a slot and no empty one.
TEST_F(NeedResourcesCraftScreenTest, AFullQueueDisablesTheStartAndALongerOneGetsASlotEach) {
    struct Case {
        std::vector<std::int32_t> queue;
        std::size_t slots;
    };
    for (const Case& c : {Case{{0, 1}, 2}, Case{{1, 0, 1}, 3}}) {
        SCOPED_TRACE(c.queue.size());
        workshop->queue = c.queue;
        workshop->start = Timestamp::Now();
        Open();
        EXPECT_EQ(screen->slotList.Elements().size(), c.slots);
        for (NeedResourceSlotView* slot : screen->slotList.Elements()) EXPECT_TRUE(slot->icon->Owner().ActiveSelf());
        EXPECT_FALSE(screen->canStart);
        for (NeedResourcesCraftRecipeView* card : screen->recipeList.Elements()) {
            screen->SetSelected(card);
            EXPECT_FALSE(StartEnabled());
        }
        screen->StartCraft();
        w.Frames(2);
        EXPECT_TRUE(workshop->started.empty()) << "no free slot";
        screen->Close();
        w.Pass();
    }
}

// The amount text shows for 3 and not for 1; a product not among the cards keeps the selection.
TEST_F(NeedResourcesCraftScreenTest, TheAmountTextAndSelectionByProduct) {
    Open();
    EXPECT_EQ(screen->produceCount->text()->Text().value_or(""), "") << "the loaf makes one";
    screen->SetSelectedRecipe(ItemStack::Item(bun.get(), 1));
    ASSERT_TRUE(screen->selectedRecipe.has_value());
    EXPECT_TRUE(screen->selectedRecipe->product.EqualWithAmount(ItemStack::Item(bun.get(), 3)));
    EXPECT_NE(screen->produceCount->text()->Text().value_or(""), "");
    screen->SetSelectedRecipe(ItemStack::Item(flour.get(), 1));
    EXPECT_TRUE(screen->selectedRecipe->product.EqualWithAmount(ItemStack::Item(bun.get(), 3))) << "unchanged";
}

// Starting with the ingredients held asks the target for the recipe's index; the node's
// completion closes the screen on the next refresh.
TEST_F(NeedResourcesCraftScreenTest, AStartGoesThroughTheTargetAndACompletedNodeClosesTheScreen) {
    w.profile.inventory.items.Set(flour, 2);
    w.profile.inventory.NotifyChanges();
    Open();
    screen->StartCraft();
    w.Frames(2);
    EXPECT_EQ(workshop->started, (std::vector<std::int32_t>{0}));
    workshop->node->Stop();
    ASSERT_TRUE(workshop->node->IsCompleted());
    screen->Refresh();
    w.Pass();
    EXPECT_EQ(screen->state(), UIScreen<>::State::None);
}

}  // namespace
}  // namespace tamrows::client::testing
