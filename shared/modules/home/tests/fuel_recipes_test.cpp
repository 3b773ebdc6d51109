/*
 * Drives fuel requests against a hearth and against a scene's own production, then reads back the
 * money, the slot cooldowns, the leftover fuel and the inventory. Hearth wraps a fresh HomeWorld
 * and sends its requests to scene id 11, so a test sets up only the stock and the state it needs.
 * Money and cooldowns pile up inside one world, so each table case builds its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/modules/home/fuel_recipes.h"
#include "shared/modules/home/tests/support/home_world.h"

namespace tamrows::modules::testing {
namespace {

using configs::FuelProductionBuilding;
using korv::Timestamp;

// The home world with the hearth at id 11 owned.
struct Hearth {
    Hearth() { world.Own(11, *world.fuelBuilding); }
    FuelProductionBuilding& building() { return world.Module<FuelRecipes>().Require(SceneId{11}); }
    Inventory::RewardsResponse AddFuel(std::int32_t index) {
        FuelRecipes::AddFuel add;
        add.building = SceneId{11};
        add.fuelIndex = index;
        return world.Answer<Inventory::RewardsResponse>(add);
    }
    std::int32_t wood() { return world.inventory().ItemCount(world.wood->itemId); }
    HomeWorld world;
};

TEST(FuelRecipes, PointsCarryOverOnlyIntoAFreeSlot) {
    const Timestamp closed = ScenesWorld::kStart + korv::Duration::Hours(1);
    struct Case {
        std::vector<Timestamp> cooldown;
        std::int32_t slotAfter;
        std::int32_t fuelAfter;
    };
    const std::vector<Case> cases = {
        {{}, 1, 2},                                  // a fresh hearth: the next slot is free
        {{Timestamp::Null, closed, Timestamp::Null}, 2, 2},  // the next is closed: the first free one
        {{Timestamp::Null, closed, closed}, 1, 0},           // every slot closed: the surplus is lost
    };
    for (const Case& c : cases) {
        Hearth hearth;
        // Written straight into the state, so a case can begin with later slots already closed.
        // The empty list has to grow during the requests, or at(0) below would throw.
        hearth.building().cooldown = c.cooldown;
        hearth.world.inventory().RawAdd(hearth.world.wood, 2);
        hearth.AddFuel(0);
        EXPECT_EQ(hearth.world.money(), 0);
        hearth.AddFuel(0);
        // Two wood fill one slot, which pays 6; the first wood alone paid nothing.
        EXPECT_EQ(hearth.world.money(), 6);
        EXPECT_EQ(hearth.building().cooldown.at(0), closed);
        EXPECT_EQ(hearth.building().slot, c.slotAfter) << c.cooldown.size();
        EXPECT_EQ(hearth.building().fuel, c.fuelAfter) << c.cooldown.size();
    }
}

TEST(FuelRecipes, AnyFuelFillsTheFreeSlotsAndKeepsTheRest) {
    Hearth hearth;
    hearth.world.homeFuel->fuels.front().points = 10;
    hearth.world.inventory().RawAdd(hearth.world.wood, 5);
    hearth.AddFuel(-1);
    // At 10 points one wood fills one slot, so three of the five are burnt and pay 3 * 6 = 18.
    EXPECT_EQ(hearth.world.money(), 18);
    EXPECT_EQ(hearth.wood(), 2);
    EXPECT_FALSE(hearth.building().CanAddFuel());
    // Index -1 with no free slot takes nothing and does not fail, while the explicit index 0 below
    // throws.
    hearth.AddFuel(-1);
    EXPECT_EQ(hearth.wood(), 2) << "every slot is closed";
    EXPECT_THROW(hearth.AddFuel(0), korv::NotReadyException);
}

TEST(FuelRecipes, SpeedupFreesTheFirstClosedSlotForFireplaceItems) {
    Hearth hearth;
    FuelRecipes::Speedup speedup;
    speedup.building = SceneId{11};
    hearth.world.Run(speedup);  // every slot free: nothing charged
    hearth.world.homeFuel->fuels.front().points = 10;
    hearth.world.inventory().RawAdd(hearth.world.wood, 1);
    hearth.AddFuel(0);
    hearth.world.inventory().RawAdd(hearth.world.fireplaceItem, 2);
    hearth.world.Run(speedup);
    EXPECT_EQ(hearth.world.inventory().ItemCount(hearth.world.fireplaceItem->itemId), 0) << "an hour at 30 minutes an item";
    // The slot opens at the present time, which is still kStart because the clock has not moved.
    EXPECT_EQ(hearth.building().cooldown.at(0), ScenesWorld::kStart);
}

TEST(FuelRecipes, TheScenesFuelRequestsRunTheScenesOwnProduction) {
    HomeWorld world;
    // The scene needs both halves: the settings on the home config and the state in the progress.
    world.home->fuelProduction = world.homeFuel;
    world.progress().fuelProduction = std::make_shared<FuelProductionBuilding>();
    world.inventory().RawAdd(world.wood, 2);
    Scenes::AddFuel add;
    add.scene = world.home;
    world.Answer<Inventory::RewardsResponse>(add);
    world.Answer<Inventory::RewardsResponse>(add);
    EXPECT_EQ(world.money(), 6);
    EXPECT_EQ(world.progress().fuelProduction->fuel, 2);
    Scenes::SpeedupFuel speedup;
    speedup.scene = world.home;
    world.inventory().RawAdd(world.fireplaceItem, 2);
    world.Run(speedup);
    EXPECT_TRUE(world.progress().fuelProduction->CanAddFuel());
    world.progress().fuelProduction = nullptr;
    // Without the state the request fails; it is not treated as having nothing to speed up.
    EXPECT_THROW(world.Run(speedup), korv::NullReferenceException);
}

}  // namespace
}  // namespace tamrows::modules::testing
