/*
 * Exercises the animal behaviour through a small test world: view states, collecting, paid
 * speedups, recharging, the food tooltip and wandering. A test sets inventory counts, spawns
 * animals with a start time in the past and a number of used charges, then taps or calls them and
 * inspects the requests sent. Requests stay pending until AnswerNext succeeds or fails them, and
 * Frames lets deferred work run, so the order of these calls matters. Tests of server requests run
 * for both outcomes where a lock has to be released.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/visuals/math/math_utils.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "client/world_objects/animals/tests/support/animal_world.h"
#include "client/world_objects/tooltips/animal_feed_tooltip.h"
#include "client/world_objects/tooltips/recharge_animal_tooltip.h"
#include "shared/modules/home/animals.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector3;

// A registered template of tooltip T for the life of the object.
template <class T>
class TooltipTemplate {
public:
    // The template object lives in the world's table, so declare this after the AnimalWorld; it is
    // then destroyed first and unregisters while the world still exists.
    explicit TooltipTemplate(AnimalWorld& w) {
        engine::core::SceneObject& templ = w.world.table().Create(typeid(T).name());
        templ.SetActive(false);
        tooltip = &AddRead<T>(templ);
        GUIProvider::LoadedUIElements()[typeid(T)] = tooltip;
    }
    // The registry is reached statically and would otherwise keep a pointer into a destroyed world
    // for the next test.
    ~TooltipTemplate() { GUIProvider::LoadedUIElements().erase(typeid(T)); }
    // The copy open over the entity, or null.
    static T* Open(EntityBehaviour& entity) { return entity.GetTooltipContainer()->Owner().FindInChildren<T>(true); }
    T* tooltip = nullptr;
};

// `charges` counts the charges used: 5 leaves none, 0 leaves all. In the second case a start 150 s
// ago gives one finished product and one production 50 s in, hence "Ready" and not out of food. In
// the last case there is no food, so the production begun 30 s ago gets no slot and the animal is
// paused.
TEST(AnimalEntityBehaviour, TheViewFollowsChargesReadyProductsAndFood) {
    struct Case {
        std::int32_t food;
        std::int64_t startedAgo;
        std::int32_t charges;
        const char* state;
        std::int32_t icons;
        bool outOfFood;
    };
    // Out of charges wins over ready products; a running production shows nothing; a paused one
    // with nothing ready shows the no-food icon.
    for (const Case c : {Case{5, 150, 5, "Sad", 1, true}, Case{5, 150, 0, "Ready", 1, false}, Case{5, 30, 0, "Normal", -1, false},
                         Case{0, 30, 0, "Normal", 1, true}}) {
        AnimalWorld w;
        w.InstallIconRows();
        w.SetCount(w.grain, c.food);
        AnimalEntityBehaviour& cow = w.Animal(4, c.startedAgo, c.charges);
        EXPECT_EQ(cow.GetBaseViewState(), std::optional<std::string>(c.state)) << c.state;
        EXPECT_EQ(HomeObjectWorld::OverheadIcons(*cow.controller()), c.icons) << c.state;
        // IsOutOfFood is also true in the first case, where food is held but no charge is left, so
        // it cannot tell the two causes apart.
        EXPECT_EQ(cow.IsOutOfFood(), c.outOfFood) << c.state;
        EXPECT_EQ(cow.NeedsRecharging(), c.charges == 5);
    }
}

TEST(AnimalEntityBehaviour, ATapCollectsEveryReadyProductAndASpeedupExactlyOne) {
    for (const bool fail : {false, true}) {
        AnimalWorld w;
        w.SetCount(w.grain, 5);
        // Slots 250, 150 and 50 seconds ago: two ready, one running.
        AnimalEntityBehaviour& cow = w.Animal(4, 250);
        ASSERT_EQ(cow.readyCount(), 2);
        cow.controller()->Tap(nullptr);
        // The second tap arrives before the server's answer, while the first collect still holds
        // the entity lock.
        cow.controller()->Tap(nullptr);
        auto sent = w.Sent<modules::Animals::Collect>();
        ASSERT_EQ(sent.size(), 1u) << "the lock ignores the second tap";
        EXPECT_EQ(sent[0]->animal, SceneId{4});
        EXPECT_EQ(sent[0]->count, 2);
        EXPECT_EQ(sent[0]->cash, 0);
        // Checked before AnswerNext, so the products disappear from the view without waiting for
        // the server.
        EXPECT_EQ(cow.readyCount(), 0) << "emptied at once";
        EXPECT_EQ(cow.controller()->locks(), 1);
        // A refused request must release the lock just as a successful one does, or the animal
        // would stay untappable.
        w.AnswerNext(fail);
        w.Frames(1);
        EXPECT_EQ(cow.controller()->locks(), 0) << fail;

        // The production still running is the one bought: a count of 1 although nothing is ready,
        // with the price passed on as cash.
        cow.Speedup(5);
        sent = w.Sent<modules::Animals::Collect>();
        // Sent requests accumulate, so the speedup is the second entry, after the tap's collect.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1]->count, 1);
        EXPECT_EQ(sent[1]->cash, 5);
        EXPECT_EQ(cow.controller()->locks(), 0) << "a paid collect locks the screens, not the entity";
        EXPECT_TRUE(w.screens->locked());
        w.AnswerNext(fail);
        w.Frames(1);
        EXPECT_FALSE(w.screens->locked()) << fail;
    }
}

// Five used charges leave none, so the tap must lead to the recharge tooltip and send no collect.
TEST(AnimalEntityBehaviour, OutOfChargesTheTapOpensTheRechargeTooltipAndItsButtonPaysAndRecharges) {
    for (const bool fail : {false, true}) {
        AnimalWorld w;
        TooltipTemplate<RechargeAnimalTooltip> templ(w);
        templ.tooltip->rechargeCost = &w.world.table().Create("Cost", &templ.tooltip->Owner()).Add<ItemStackView>();
        w.SetCount(w.grain, 5);
        // Three brushes cover the price of 2, so the recharge is not held back by a shortage.
        w.SetCount(w.brush, 3);
        AnimalEntityBehaviour& cow = w.Animal(4, 30, 5);
        cow.controller()->Tap(nullptr);
        w.Frames(1);
        RechargeAnimalTooltip* open = TooltipTemplate<RechargeAnimalTooltip>::Open(cow);
        ASSERT_NE(open, nullptr);
        EXPECT_TRUE(w.Sent<modules::Animals::Collect>().empty());
        // No other cow has charges left: the price of the first entry.
        EXPECT_EQ(open->rechargeCost->stack(), configs::ItemStack::Item(w.brush.get(), 2));
        EXPECT_EQ(open->rechargeCost->stack().amount, 2);

        open->RechargeClick();
        w.Frames(1);
        const auto sent = w.Sent<modules::Animals::RechargeAnimal>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->id, SceneId{4});
        EXPECT_EQ(cow.controller()->locks(), 1);
        // The lock taken by the button is held until the answer and must be gone after it, whether
        // the recharge succeeded or failed.
        w.AnswerNext(fail);
        w.Frames(1);
        EXPECT_EQ(cow.controller()->locks(), 0) << fail;
    }
}

// The price depends on how many other animals of the kind still have charges. Animals 2 and 3 have
// used 0 and 1 of 5, so two are active, one more than the price list covers.
TEST(AnimalEntityBehaviour, ARechargeWithoutAPriceForTheActiveCountSendsNothingAndTheTooltipHidesThePrice) {
    AnimalWorld w;
    TooltipTemplate<RechargeAnimalTooltip> templ(w);
    engine::core::SceneObject& costObject = w.world.table().Create("Cost", &templ.tooltip->Owner());
    templ.tooltip->rechargeCost = &costObject.Add<ItemStackView>();
    w.SetCount(w.grain, 5);
    // Ten brushes are plenty, so the missing request can only come from the missing price, and the
    // unchanged count at the end shows that nothing was paid.
    w.SetCount(w.brush, 10);
    // Two active cows: the kind prices only up to one.
    w.Animal(2, 30, 0, true, nullptr, {10, 10});
    w.Animal(3, 30, 1, true, nullptr, {12, 12});
    AnimalEntityBehaviour& cow = w.Animal(4, 30, 5);
    // No price is an empty optional, which is distinct from a price of zero.
    EXPECT_EQ(cow.RechargePrice(), std::nullopt);
    cow.controller()->Tap(nullptr);
    w.Frames(1);
    RechargeAnimalTooltip* open = TooltipTemplate<RechargeAnimalTooltip>::Open(cow);
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->rechargeCost->Owner().ActiveSelf()) << "no price is shown";

    // The button still responds without a price; the click must send nothing, take no lock and log
    // the reason.
    open->RechargeClick();
    w.Frames(1);
    EXPECT_TRUE(w.Sent<modules::Animals::RechargeAnimal>().empty());
    EXPECT_EQ(w.profile.inventory.ItemCount(w.brush->itemId), 10);
    EXPECT_EQ(cow.controller()->locks(), 0);
    EXPECT_TRUE(w.world.Logged(AnimalEntityBehaviour::kNoRechargePrice));
}

// No hay is put in stock, so the goat's only slot gets no food and it is paused with nothing
// ready. The tap therefore opens the food tooltip.
TEST(AnimalEntityBehaviour, APausedAnimalsTapOpensTheFoodTooltipWithItsOwnFood) {
    AnimalWorld w;
    TooltipTemplate<AnimalFeedTooltip> templ(w);
    engine::core::SceneObject& button = w.world.table().Create("Make", &templ.tooltip->Owner());
    templ.tooltip->makeButton = &button;
    engine::core::SceneObject& element = w.world.table().Create("Food", &templ.tooltip->Owner());
    // The list needs an element to copy from, so the template is given one before the tooltip
    // opens.
    templ.tooltip->foodList = ItemStackList(&AddRead<ItemStackView>(element));
    AnimalEntityBehaviour& goat = w.Animal(4, 30, 0, true, w.goat);
    ASSERT_TRUE(goat.IsOutOfFood());
    goat.controller()->Tap(nullptr);
    w.Frames(1);
    AnimalFeedTooltip* open = TooltipTemplate<AnimalFeedTooltip>::Open(goat);
    ASSERT_NE(open, nullptr);
    // The stack names the goat's food with the amount held, 0, and not the grain the cows eat.
    EXPECT_EQ(open->notEnoughFoodType, configs::ItemStack::Item(w.hay.get(), 0)) << "the goat's own food, none held";
    EXPECT_TRUE(open->makeButton->ActiveSelf());
}

// The limit itself is outside: 4 + 3.61 + 4 = 11.61 passes and 4 + 4 + 4 = 12 fails, in the
// negative direction too. Height counts towards the distance.
TEST(AnimalEntityBehaviour, TheWanderAreaIsStrict) {
    AnimalWorld w;
    AnimalEntityBehaviour& cow = w.Animal(4, 30);
    cow.SetCenter({1, 0, 1});
    struct Case {
        Vector3 offset;
        bool inside;
    };
    // Squared distances 0, 11.61 and exactly 12.
    for (const Case c : {Case{{0, 0, 0}, true}, Case{{2, 1.9f, 2}, true}, Case{{2, 2, 2}, false}, Case{{-2, -2, -2}, false}}) {
        EXPECT_EQ(cow.FilterRegion(cow.GetCenter() + c.offset), c.inside) << c.offset.y;
    }
    // Testing candidate points must not move the animal: its wander position and its entity are
    // still at the centre set above.
    EXPECT_EQ(cow.wanderPosition, (Vector3{1, 0, 1}));
    EXPECT_EQ(cow.controller()->position(), (Vector3{1, 0, 1}));
}

TEST(AnimalEntityBehaviour, ABuildingPlacedOverAnAnimalSendsItToTheNearestFreeCell) {
    AnimalWorld w;
    AnimalEntityBehaviour& cow = w.Animal(4, 30, 0, true, nullptr, {5, 5});
    // Without a navigation mesh the animal stands on its record's cell.
    cow.SpawnAtClosestFreePos();
    const Vector3 standing = cow.controller()->position();
    EXPECT_EQ(standing, GameSceneCellGrid::GridToWorld({5, 5}));
    EXPECT_EQ(cow.GetCenter(), standing);
    // The barn covers two cells each way from {4, 4}, which includes the animal's cell {5, 5}.
    auto& barn = w.Object("Barn", 1, 2, 2, {4, 4});
    barn.StartEditing();
    barn.ApplyEditing({4, 4}, 0);
    // The wander position is continuous, so it is floored to a cell before it is compared with the
    // footprint.
    const engine::math::Vector2Int cell = MathUtils::Floor(GameSceneCellGrid::WorldToGrid(cow.wanderPosition));
    EXPECT_FALSE(barn.OccupyGridRect().Contains(cell)) << "the walk ends off the footprint";
    EXPECT_NE(cow.controller()->actionRunner(), nullptr) << "the walk runs as the animal's action";
    // The walk is set up at once but the movement needs a frame, so the predicted position is read
    // only after this.
    w.Frames(1);
    EXPECT_EQ(cow.controller()->predictedPosition(), cow.wanderPosition) << "the move has started";
    // Rules out a pass in which the animal was never sent anywhere.
    EXPECT_NE(standing, cow.wanderPosition);
}

}  // namespace
}  // namespace tamrows::client::testing
