/*
 * Plays the fixed dynamite, sawmill placement and fuel production tutorials in a simulated
 * early-game world and checks how each run ends. Both tests are tables of cases, and each case
 * builds its own EarlyGameWorld, so no record, inventory or screen carries over to the next. A
 * case sets up the world, starts a scenario with Run, advances frames or input by hand, then
 * compares the task's result, the abort amounts and, for failures, the logged text. The fuel test
 * also needs a building and a loaded fuel screen, which TestHearth and the screen set-up provide.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/configs/production_scenarios.h"
#include "client/features/tutorials/scenarios/tests/support/early_game_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_fade.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/production/fuel_craft_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world/world_controller.h"
#include "client/world_objects/explosives/fixed_dynamite_behaviour.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/fuel_production_building.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;

// The first three rows run the dynamite scenario and the last runs the sawmill placement. All four
// have to end within a single frame and leave the camera where it was.
TEST(FixedDynamiteTutorialTest, AnUsedDynamiteEndsAtOnceAndAMissingDynamiteOrSawmillFocusFailsByError) {
    // Exploded puts a cleared dynamite at id 6. The other rows put a plain opener there, and
    // Unresolved also aims the reference at id 99, where nothing is placed.
    enum class Dynamite { Exploded, Unresolved, WithoutBehaviour, SawmillFocusUnresolved };
    struct Case {
        const char* name;
        Dynamite dynamite;
        Result result;
        // The amounts AbortAmounts must return: none for a finished run, a single 2 for one that
        // failed by error.
        std::vector<float> reports;
        // Null means that the row expects no particular log text, so the log is not checked.
        const char* log;
    };
    const std::vector<Case> cases = {
        {"already exploded: finished at once, no camera move, no cut-scene", Dynamite::Exploded, Result::Finished, {}, nullptr},
        {"a reference to no entity: failed by error", Dynamite::Unresolved, Result::Failed, {2}, "No fixed dynamite entity"},
        {"an entity without a fixed dynamite: failed by error", Dynamite::WithoutBehaviour, Result::Failed, {2},
         "No fixed dynamite on the entity"},
        {"the sawmill placement's focus resolving to no entity: failed by error", Dynamite::SawmillFocusUnresolved, Result::Failed, {2},
         "No focus entity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EarlyGameWorld w;
        auto scenario = std::make_shared<FixedDynamiteTutorial>();
        // Id 6 is the entity placed below. Id 99 is used by nothing in this world, so the
        // reference has no entity to resolve to.
        scenario->dynamite = configs::SceneIdRef(w.entities.world.lagoon, c.dynamite == Dynamite::Unresolved ? 99 : 6);
        // A cut-scene that would have to play, had the body got that far.
        scenario->first = configs::Cutscene(korv::Guid::Parse("0b9a7c1e5d3f4a2b8c6d0e1f2a3b4c5d"));
        // The two branches separate "entity found, already used" from "entity found, but without a
        // FixedDynamiteBehaviour"; both use id 6 at the same screen point.
        if (c.dynamite == Dynamite::Exploded) {
            w.record->cleared.Set(SceneId{6}, true);
            (void)w.Place<FixedDynamiteBehaviour>("Dynamite", 6, nullptr, w.AlongRay({1400, 700}, 100));
        } else {
            (void)w.Opener("Rock", 6, {1400, 700}, [] {});
        }
        auto placement = std::make_shared<PlaceSawmillTutorial>();
        placement->focus = configs::SceneIdRef(w.entities.world.lagoon, 99);
        // Taken before Run, so that a camera move made while the scenario starts would show up in
        // the last check too.
        const engine::math::Vector3 camera = w.entities.world.camera->Owner().Position();
        // Both scenarios are built in every row, but only one is started. The placement's focus is
        // always the unresolvable id 99, which matters only in the row that runs it.
        const korv::Task<Result> run = c.dynamite == Dynamite::SawmillFocusUnresolved ? w.Run(placement, "PlaceSawmill")
                                                                                      : w.Run(scenario, "FixedDynamite");
        // One frame is all the run gets: a scenario that waited for a step, a cut-scene or a tap
        // would still be incomplete at the assertion below.
        w.Frames(1);
        ASSERT_TRUE(run.IsCompleted()) << "no step, no wait";
        EXPECT_EQ(run.GetResult(), c.result);
        EXPECT_EQ(w.AbortAmounts(), c.reports);
        if (c.log != nullptr) {
            EXPECT_TRUE(w.entities.world.Logged(c.log));
        }
        // The extra frames give a late or gradual camera move time to appear before the position
        // is compared with the saved one.
        w.Frames(30);
        EXPECT_EQ(w.entities.world.camera->Owner().Position(), camera) << "the camera never moved";
    }
}

// A fuel building whose record and config are the test's; the fuel added is recorded.
class TestHearth final : public EntityBehaviour, public IFuelEntityBehaviour {
public:
    configs::FuelProductionBuilding* host() const override { return nullptr; }
    configs::FuelProductionData* production() const override { return config.get(); }
    // Only the index is noted: the inventory stays as it is, and the returned task is already
    // completed, so a caller that awaits it does not have to wait.
    korv::Task<void> AddFuel(std::int32_t fuelIndex, engine::core::SceneObject*) override {
        added.push_back(fuelIndex);
        return korv::Task<void>::Completed();
    }
    std::shared_ptr<korv::RequestBase<>> SpeedupRequest() const override { return nullptr; }

    // Null until the test assigns it, and production() hands out this raw pointer, so it has to be
    // filled before the screen is opened on the hearth.
    std::shared_ptr<configs::FuelProductionData> config;
    std::vector<std::int32_t> added;
};

// Each row taps the building to open the fuel screen, then either follows the arrow to the
// expected fuel and clicks it, or lets the run fail.
TEST(FuelProductionTutorialTest, TheFuelScreenPointsTwiceAtTheLastHeldFuelAndWithoutFuelTheTutorialFailsByError) {
    struct Case {
        const char* name;
        std::int32_t wood;
        std::int32_t coal;
        // Also the index into the screen's fuel list, so it follows the order of the config's
        // fuels: 0 is wood, 1 is coal. The value -1 selects the failing branch.
        int pointed;  // the fuel pointed at, -1: none
        std::vector<float> reports;
    };
    const std::vector<Case> cases = {
        {"wood and coal held: the coal, last in the fuel order", 2, 1, 1, {}},
        {"only wood held: the wood", 2, 0, 0, {}},
        {"no fuel held: failed by error once the screen is open", 0, 0, -1, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EarlyGameWorld w;
        auto wood = configs::testing::MakeItem<configs::ItemData>(0x7001, "wood");
        auto coal = configs::testing::MakeItem<configs::ItemData>(0x7002, "coal");
        w.LoadItems({wood, coal});
        w.profile.inventory.items.Set(wood, c.wood);
        w.profile.inventory.items.Set(coal, c.coal);
        w.profile.inventory.NotifyChanges();
        (void)ReadScreen<FuelCraftScreen>(w.entities.world.table(), "FuelCraftScreen", [&w](FuelCraftScreen& s, engine::core::SceneObject& o) {
            o.Add<engine::ui::UiRect>();
            s.fade = &w.Part(o, "Fade").Add<ScreenFade>();
            engine::core::SceneObject& slot = w.Part(w.Part(o, "Slots"), "Slot");
            auto& slotView = AddRead<FuelSlotView>(slot);
            slotView.speedUpButton = &w.Part(slot, "Speed up");
            slotView.result = &w.Part(slot, "Result").Add<engine::ui::SpriteImage>();
            slotView.bar.bar = w.Part(slot, "Bar").Get<engine::ui::UiRect>();
            slotView.barAdvance.bar = w.Part(slot, "Advance").Get<engine::ui::UiRect>();
            s.slotList.view = &slotView;
            s.autoDropButton = w.Part(o, "Auto drop").Get<engine::ui::UiRect>();
            engine::core::SceneObject& fuel = w.Part(w.Part(o, "Fuels"), "Fuel");
            s.ingridientList.view = &AddRead<FuelIngridientView>(fuel);
        });
        // The opener needs its tap handler before the entity exists to carry the hearth. The
        // lambda therefore captures this pointer by reference, and it must be assigned before the
        // first tap dereferences it.
        TestHearth* hearth = nullptr;
        EntityController& building = w.Opener("Hearth", 7, {1400, 700}, [&hearth] { (void)FuelCraftScreen::Show(*hearth); });
        hearth = &building.Owner().Add<TestHearth>();
        hearth->config = std::make_shared<configs::FuelProductionData>();
        hearth->config->pointsForResult = 10;
        // The order decides the expected answer. With 2 wood and 1 coal held, both entries can be
        // paid and the later one, index 1, is pointed at; with no coal, index 0 is the last one
        // held.
        hearth->config->fuels = {{configs::ItemStack::Item(wood.get(), 1), 2}, {configs::ItemStack::Item(coal.get(), 1), 5}};
        auto scenario = std::make_shared<FuelProductionTutorial>();
        // Must be the same id as the Opener above, or the scenario would not find the building.
        scenario->forestFuel = configs::SceneIdRef(w.entities.world.lagoon, 7);

        const korv::Task<Result> run = w.Run(scenario, "Fuel");
        ASSERT_TRUE(w.ArrowReaches(&building.Owner())) << "the forced tap on the building";
        // The tap runs the opener's lambda, which shows the fuel screen for this hearth.
        w.Press(w.ScreenOf(building), 2);
        w.Advance(1, 60);
        FuelCraftScreen* open = ScreenController::Instance()->GetTopScreen<FuelCraftScreen>();
        ASSERT_NE(open, nullptr) << "the fuel screen opened";
        // The screen was already asserted open, so this failure comes from the search for a fuel
        // and not from the building tap.
        if (c.pointed < 0) {
            w.RunOut(run);
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), Result::Failed);
            EXPECT_TRUE(w.entities.world.Logged("No fuel to point at"));
        } else {
            // at() throws on an index past the list instead of reading beyond it, should the
            // screen show fewer fuels than configured.
            FuelIngridientView* view = open->ingridientList.Elements().at(static_cast<std::size_t>(c.pointed));
            ASSERT_TRUE(w.ArrowReaches(&view->Owner()));
            EXPECT_EQ(w.layer->extraObjects().size(), 1u) << "a second arrow at the same fuel";
            // Clicking the fuel pointed at is the last input the tutorial needs; RunOut then lets
            // it finish.
            EXPECT_TRUE(w.Click(view->Owner()));
            w.RunOut(run);
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), Result::Finished);
        }
        EXPECT_EQ(w.AbortAmounts(), c.reports);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
