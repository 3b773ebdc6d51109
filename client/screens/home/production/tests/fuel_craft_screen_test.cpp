/*
 * Checks the ways of feeding a fuel hearth: tapping, holding, dragging and the automatic drop.
 * TestHearth stands in for the building and notes the index of each fuel added, while its task
 * stays open until the test completes or fails it; that lets a test see the screen while an add is
 * running. Stock comes from the profile's inventory through Hold, and messages are caught by a
 * recording tooltip. A test sets stock and record first, then opens the screen, and completes its
 * adds before closing.
 */
#include "client/screens/home/production/fuel_craft_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/screens/home/production/tests/support/production_world.h"
#include "client/widgets/popups/not_enough_resources_popup.h"
#include "client/widgets/tests/support/recording_text_tooltip.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/fuel_production_building.h"

namespace tamrows::client::testing {
namespace {

// A hearth the test drives: its record and config are the test's, and each AddFuel waits for
// the test to end it.
class TestHearth final : public EntityBehaviour, public IFuelEntityBehaviour {
public:
    // Null until a test sets a record, which is the state of a hearth that has none yet.
    configs::FuelProductionBuilding* host() const override { return record.get(); }
    configs::FuelProductionData* production() const override { return config.get(); }
    // The returned task stays incomplete, so the screen's flow is held at this point until the
    // matching entry in pending is given a result or an exception.
    korv::Task<void> AddFuel(std::int32_t fuelIndex, engine::core::SceneObject*) override {
        added.push_back(fuelIndex);
        pending.emplace_back();
        return pending.back().GetTask();
    }
    // No test here presses a speed-up button, so there is no request to give.
    std::shared_ptr<korv::RequestBase<>> SpeedupRequest() const override { return nullptr; }

    std::shared_ptr<configs::FuelProductionBuilding> record;
    std::shared_ptr<configs::FuelProductionData> config;
    std::vector<std::int32_t> added;
    std::vector<korv::TaskCompletionSource<void>> pending;
};

// The hearth screen with a slot template and a fuel template, over a hearth of two fuels (wood
// for 2 points, coal for 5) making a loaf at 10 points.
class FuelCraftScreenTest : public ::testing::Test {
protected:
    FuelCraftScreenTest() {
        w.world.configs->Reload({w.world.home, w.world.lagoon, wood, coal, loaf});
        hearth.config = std::make_shared<configs::FuelProductionData>();
        hearth.config->pointsForResult = 10;
        hearth.config->result = configs::ItemStack::Item(loaf.get(), 1);
        // The order fixes the indices that AddFuel receives: 0 is wood, 1 is coal.
        hearth.config->fuels = {{configs::ItemStack::Item(wood.get(), 1), 2}, {configs::ItemStack::Item(coal.get(), 1), 5}};
        screen = &w.Screen<FuelCraftScreen>("FuelCraftScreen", [this](FuelCraftScreen& s, engine::core::SceneObject& o) {
            s.fade = &w.Fade(o);
            engine::core::SceneObject& slots = w.Part(w.Part(o, "Slots area"), "Slots");
            engine::core::SceneObject& slot = w.Part(slots, "Slot");
            auto& slotView = AddRead<FuelSlotView>(slot);
            slotView.speedUpButton = &w.Part(slot, "Speed up");
            slotView.result = &w.Part(slot, "Result").Add<engine::ui::SpriteImage>();
            slotView.bar.bar = w.Part(slot, "Bar").Get<engine::ui::UiRect>();
            slotView.barAdvance.bar = w.Part(slot, "Advance").Get<engine::ui::UiRect>();
            s.slotList.view = &slotView;
            engine::core::SceneObject& fuel = w.Part(w.Part(o, "Fuels"), "Fuel");
            s.ingridientList.view = &AddRead<FuelIngridientView>(fuel);
            s.autoDropButton = w.Part(o, "Auto drop").Get<engine::ui::UiRect>();
        });
        RecordingTextTooltip::Load(w.world.table().Create("TextTooltip"));
    }
    ~FuelCraftScreenTest() override {
        // Ends the adds a test left open, for example after a failed assertion, while the screen
        // and the world that their flows use still exist.
        for (auto& add : hearth.pending) {
            if (!add.GetTask().IsCompleted()) add.SetResult();
        }
        // The table of loaded elements is reached through a static call and outlives the fixture,
        // so its entry has to go before the tooltip's world does.
        GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
    }
    // Sets the count and does not add to it, so 0 empties the stock; the notification tells
    // listeners of the change.
    void Hold(const std::shared_ptr<configs::ItemData>& item, std::int32_t count) {
        w.profile.inventory.items.Set(item, count);
        w.profile.inventory.NotifyChanges();
    }
    // Returns void because ASSERT_TRUE can be used just in functions that do.
    void Open() {
        (void)FuelCraftScreen::Show(hearth);
        w.Pass();
        ASSERT_TRUE(screen->visible());
    }
    FuelIngridientView& Fuel(std::size_t i) { return *screen->ingridientList.Elements().at(i); }
    // The current slot cools for a minute.
    void Overheat() {
        hearth.record = std::make_shared<configs::FuelProductionBuilding>();
        // One time for each of the three slots: slot 0 cools until 60 seconds from now, and Null
        // means that a slot is not cooling.
        hearth.record->cooldown = {korv::Timestamp(w.clock.now + 60), korv::Timestamp::Null, korv::Timestamp::Null};
    }

    ProductionWorld w;
    std::shared_ptr<configs::ItemData> wood = configs::testing::MakeItem<configs::ItemData>(0x7001, "wood");
    std::shared_ptr<configs::ItemData> coal = configs::testing::MakeItem<configs::ItemData>(0x7002, "coal");
    std::shared_ptr<configs::ItemData> loaf = configs::testing::MakeItem<configs::ItemData>(0x7003, "loaf");
    // Members are built in the order of declaration, so w has to stand above this line, whose
    // initializer adds the hearth to its scene.
    TestHearth& hearth = w.Entity("Hearth", 4).Owner().Add<TestHearth>();
    FuelCraftScreen* screen = nullptr;
    engine::ui::PointerData pointer;
};

TEST_F(FuelCraftScreenTest, AHearthWithoutARecordShowsEverySlotFreeWithSlotZeroCurrent) {
    Hold(wood, 3);
    Open();
    const std::vector<FuelSlotView*> slots = screen->slotList.Elements();
    ASSERT_EQ(slots.size(), 3u);
    for (FuelSlotView* slot : slots) {
        EXPECT_FALSE(slot->speedUpButton->ActiveSelf());
        EXPECT_TRUE(slot->result->Owner().ActiveSelf());
        EXPECT_EQ(slot->maximum, 10);
    }
    EXPECT_TRUE(screen->CanAddFuel());
    screen->SetCurrentDraggingFuel(5);
    // 5 of the 10 points are half of the bar, which begins at 0.1: 0.1 + 0.9 x 0.5 = 0.55. The
    // other slots preview nothing.
    EXPECT_NEAR(slots[0]->barAdvance.anchorValue(), 0.1f + 0.9f * 0.5f, 1e-4f) << "slot 0 previews the points";
    EXPECT_NEAR(slots[1]->barAdvance.anchorValue(), 0, 1e-4f);
    engine::ui::PointerData drag;
    drag.dragging = true;
    // The dragged object is the fuel view's owner, and from it the drop finds the fuel, here index
    // 0.
    drag.dragObject = &Fuel(0).Owner();
    screen->DropFuel(drag);
    w.Frames(2);
    EXPECT_EQ(hearth.added, std::vector<std::int32_t>{0}) << "a dragged fuel lands";
    hearth.pending[0].SetResult();
    w.Frames(2);
    screen->Close();
    w.Pass();
}

// A cooling current slot refuses taps, holds and drags without a word; the automatic drop says
// why. With fuel but nothing held the automatic drop says so and sends nothing.
TEST_F(FuelCraftScreenTest, AnOverheatedOrEmptyHandedHearthExplainsOnlyTheAutomaticDrop) {
    struct Case {
        const char* what;
        bool overheated;
        std::int32_t held;
        korv::localization::Lkey<> tooltip;
    };
    const std::vector<Case> cases = {
        {"cooling", true, 4, FuelCraftScreen::Overheat},
        {"no fuel in stock", false, 0, NotEnoughResourcesPopup::Header},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingTextTooltip::Clear();
        // The hearth is shared by the cases, so the cooling record of the first must not reach the
        // second.
        hearth.record = nullptr;
        if (c.overheated) Overheat();
        Hold(wood, c.held);
        Open();
        // Runs for the cooling case, where 4 wood are in stock, so a refusal can come from the
        // heat alone.
        if (c.held > 0) {
            Fuel(0).DropItem();
            Fuel(0).OnPointerDown(pointer);
            // Two seconds of holding pass in one step, with no frame needed.
            Fuel(0).Step(2);
            engine::ui::PointerData drag;
            drag.dragging = true;
            drag.dragObject = &Fuel(0).Owner();
            screen->DropFuel(drag);
            w.Frames(3);
            EXPECT_TRUE(hearth.added.empty()) << "taps, holds and drags are refused";
            EXPECT_TRUE(RecordingTextTooltip::shown.empty()) << "silently";
            // Ends the hold, so that what follows comes from the automatic drop alone.
            Fuel(0).OnPointerUp(pointer);
        }
        screen->AutoDropFuel();
        w.Frames(3);
        EXPECT_TRUE(hearth.added.empty());
        // Exactly one message: the refused inputs before it added none, and the automatic drop
        // shows its reason once.
        ASSERT_EQ(RecordingTextTooltip::shown.size(), 1u);
        const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(RecordingTextTooltip::shown[0].get());
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->SameKey(c.tooltip));
        screen->Close();
        w.Pass();
    }
}

// A tapped add that fails releases the lock and the busy flag: the next tap sends again.
TEST_F(FuelCraftScreenTest, AfterAFailedTappedAddTheNextTapSends) {
    Hold(coal, 5);
    Open();
    Fuel(1).DropItem();
    w.Frames(2);
    ASSERT_EQ(hearth.added, std::vector<std::int32_t>{1});
    // Both guards are up while the add is pending; the failure further down has to clear them
    // both.
    EXPECT_TRUE(screen->busy);
    EXPECT_TRUE(w.screens->locked());
    Fuel(1).DropItem();
    w.Frames(2);
    EXPECT_EQ(hearth.added.size(), 1u) << "one add at a time";
    // Stands for a refused add: the exception comes out of the task that the screen is waiting
    // for.
    hearth.pending[0].SetException(std::make_exception_ptr(std::runtime_error("refused")));
    w.Frames(3);
    EXPECT_FALSE(screen->busy);
    EXPECT_FALSE(w.screens->locked());
    Fuel(1).DropItem();
    w.Frames(2);
    // The second entry proves that the screen takes input again after the failure.
    EXPECT_EQ(hearth.added.size(), 2u);
    hearth.pending[1].SetResult();
    w.Frames(3);
    screen->Close();
    w.Pass();
}

// Holding a fuel drops one each time `delay` seconds have gathered, none while an add runs; with
// no stock the hold stops.
TEST_F(FuelCraftScreenTest, HoldingAFuelDropsOneEveryDelayWhileThereIsStock) {
    Hold(coal, 5);
    Open();
    FuelIngridientView& view = Fuel(1);
    // With a delay of 0.5 the first step of 0.3 seconds is too short, and the second brings the
    // sum to 0.6 and drops one fuel.
    view.delay = 0.5f;
    view.OnPointerDown(pointer);
    view.Step(0.3f);
    EXPECT_TRUE(hearth.added.empty());
    view.Step(0.3f);
    w.Frames(1);
    EXPECT_EQ(hearth.added.size(), 1u);
    // Long enough for another drop, but the add before it has not ended.
    view.Step(0.6f);
    w.Frames(1);
    EXPECT_EQ(hearth.added.size(), 1u) << "the first add still runs";
    hearth.pending[0].SetResult();
    w.Frames(2);
    view.Step(0.6f);
    w.Frames(1);
    // One more drop and not two, although two steps of 0.6 seconds have passed since the first.
    EXPECT_EQ(hearth.added.size(), 2u);
    hearth.pending[1].SetResult();
    w.Frames(2);
    // The stock runs out while the fuel is still held down, so the next due drop finds nothing and
    // ends the hold.
    Hold(coal, 0);
    view.Step(0.6f);
    EXPECT_FALSE(view.pressed) << "no stock ends the hold";
    EXPECT_EQ(hearth.added.size(), 2u);
    screen->Close();
    w.Pass();
}

// A hearth whose config went away closes its screen on the next refresh.
TEST_F(FuelCraftScreenTest, AHearthThatLostItsConfigClosesTheScreen) {
    Open();
    // The screen is already open, so the loss of the config is noticed by Refresh and not by Show.
    hearth.config = nullptr;
    screen->Refresh();
    // Lets the closing that Refresh began finish before visibility is checked.
    w.Pass();
    EXPECT_FALSE(screen->visible());
}

}  // namespace
}  // namespace tamrows::client::testing
