/*
 * Exercises requests on a scene made of cells and objects: clearing with energy or dynamite,
 * moving the avatar, unlocking cells, respawning and collecting production. A request is sent
 * through the test world, and the tests then read the scene progress, the balances and the answer.
 * That progress is the shared state: flags for cleared objects and unlocked cells, a number per
 * object in odata, and respawn times. Tests often write it directly to reach a situation without
 * playing up to it, and refused requests are told apart by their message or exception type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/runtime/response.h"
#include "shared/modules/home/tests/support/scenes_world.h"

namespace tamrows::modules::testing {
namespace {

using configs::testing::FailureOf;

TEST(SceneClearing, ClearChargesWhatTheObstacleTakesAndKeepsPartialProgress) {
    struct Case {
        const char* name;
        std::int32_t spentBefore;
        std::int32_t offered;
        std::int32_t energyBonus;  // 0: no discount
        std::int32_t charge;
        bool cleared;
        // Compared just for rows that do not clear. A cleared obstacle must have no odata entry at
        // all, so the 0 in those rows is a filler.
        std::int32_t progressAfter;
    };
    // Obstacle 1 takes 10 in total. With 4 already spent, an offer of 10 is charged 6 and leaves
    // 14 of the 20 energy. With a bonus of 1 each real energy counts as two, so 5 are enough.
    const Case cases[] = {
        {"more energy than needed charges the rest", 4, 10, 0, 6, true, 0},
        {"less energy charges all and keeps the progress", 0, 3, 0, 3, false, 3},
        {"with a bonus of 1, 5 real energy clear 10 left", 0, 5, 1, 5, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenesWorld world;
        configs::SceneProgress& progress = world.progress();
        if (c.spentBefore > 0) progress.odata.Set(SceneId{1}, c.spentBefore);
        if (c.energyBonus > 0) {
            world.scenes().obstacleDiscount = std::make_shared<configs::ActiveObstacleDiscount>();
            world.scenes().obstacleDiscount->energyBonus = c.energyBonus;
        }
        world.TakeStats("");
        auto clear = world.ClearOf(1, 1, c.offered);
        // The request carries its own flag for the discount, so the row sets it in step with the
        // discount placed in the world.
        clear->discountActive = c.energyBonus > 0;
        world.Answer<Inventory::RewardsResponse>(*clear);

        EXPECT_EQ(world.energy(), 20 - c.charge);
        EXPECT_EQ(progress.cleared[SceneId{1}], c.cleared);
        EXPECT_EQ(progress.odata.ContainsKey(SceneId{1}), !c.cleared);
        if (!c.cleared) {
            EXPECT_EQ(progress.odata[SceneId{1}], c.progressAfter);
        }
        // Only a finished clear is booked and reported.
        EXPECT_EQ(progress.energySpent, c.cleared ? c.charge : 0);
        EXPECT_EQ(world.TakeStats("se_trw_clear").size(), c.cleared ? 1u : 0u);
    }
}

TEST(SceneClearing, DynamiteBudgetClearsInOrderUntilItIsSpent) {
    ScenesWorld world;
    Scenes::DynamiteClear dynamite;
    dynamite.scene = world.home;
    // The order matters, because the budget is used up from front to back: obstacle 2 is cleared,
    // 3 gets the last point as partial progress, and 4 is not reached.
    dynamite.obstacles = {{SceneId{2}, CloudId{1}}, {SceneId{3}, CloudId{1}}, {SceneId{4}, CloudId{1}}};
    const auto response = world.Answer<Scenes::RewardsPerObjectResponse>(dynamite);

    const configs::SceneProgress& progress = world.progress();
    EXPECT_TRUE(progress.cleared[SceneId{2}]);
    EXPECT_FALSE(progress.cleared[SceneId{3}]);
    EXPECT_EQ(progress.odata[SceneId{3}], 1);
    EXPECT_FALSE(progress.cleared[SceneId{4}]);
    EXPECT_FALSE(progress.odata.ContainsKey(SceneId{4}));
    // The budget is not the player's energy; one dynamite is spent.
    EXPECT_EQ(world.energy(), 20);
    EXPECT_EQ(world.inventory().Count(world.dynamiteItem->itemId), 4);
    EXPECT_TRUE(response.entityRewards.ContainsKey(SceneId{2}));
    // Obstacle 3 has an entry although it is not cleared. Being reached by the budget is enough,
    // while obstacle 4 gets none.
    EXPECT_TRUE(response.entityRewards.ContainsKey(SceneId{3}));
    EXPECT_FALSE(response.entityRewards.ContainsKey(SceneId{4}));
}

TEST(SceneClearing, ClearRefusesSilentlyWhatCannotBeCleared) {
    ScenesWorld world;
    world.progress().cleared.Set(SceneId{2}, true);
    struct Case {
        std::int32_t id;
        std::int32_t cell;
        const char* message;
    };
    // Obstacle 2 was marked as cleared above and its cell 1 is accessible; object 7 is not cleared
    // but lies in cell 0, which cannot be reached yet.
    for (const Case& c : {Case{2, 1, "Obstacle already cleared"}, Case{7, 0, "Obstacle is not accessible"}}) {
        SCOPED_TRACE(c.message);
        auto clear = world.ClearOf(c.id, c.cell, 5);
        try {
            world.Answer<Inventory::RewardsResponse>(*clear);
            // Does not end the test, so the second case still runs. The handler names the silent
            // exception type, and another type would escape it and fail the test.
            ADD_FAILURE() << "no failure";
        } catch (const korv::SilentFailureException& failure) {
            EXPECT_STREQ(failure.what(), c.message);
        }
        EXPECT_EQ(world.energy(), 20);
    }
}

TEST(SceneClearing, ClearThatChargesNothingUnderADiscountUnlocksNoCell) {
    for (const bool discountActive : {true, false}) {
        SCOPED_TRACE(discountActive ? "discount active" : "no discount");
        ScenesWorld world;
        // Object 5 has extra rewards and no clearing rule: it is cleared at once for nothing.
        auto clear = world.ClearOf(5, 3, 0);
        clear->discountActive = discountActive;
        // The request asks to unlock cell 3 along with the clear. The object is cleared and pays
        // its 5 Money either way; the discount flag decides just whether the cell request is
        // honoured when nothing was charged.
        clear->clearGroups = std::vector<CloudId>{CloudId{3}};
        const auto response = world.Answer<Inventory::RewardsResponse>(*clear);

        EXPECT_TRUE(world.progress().cleared[SceneId{5}]);
        EXPECT_EQ(world.money(), 5);
        EXPECT_EQ(response.rewards.size(), 1u);
        EXPECT_EQ(world.progress().groups[CloudId{3}], !discountActive);
    }
}

TEST(SceneClearing, ClearRefusesANegativeOffer) {
    ScenesWorld world;
    auto clear = world.ClearOf(1, 1, -3);
    EXPECT_EQ(FailureOf([&] { world.Answer<Inventory::RewardsResponse>(*clear); }), "Energy to clear with must not be negative");
    // Charging -3 as if it were a normal amount would raise the energy from 20 to 23, so the
    // balance is checked as well as the message.
    EXPECT_EQ(world.energy(), 20);
    EXPECT_EQ(world.progress().energySpent, 0);
}

TEST(SceneClearing, AvatarMovesOnlyToAccessibleCells) {
    ScenesWorld world;
    Scenes::Move move;
    move.scene = world.home;
    move.position = CloudId{0};
    EXPECT_EQ(FailureOf([&] { world.Run(move); }), "Unable to move avatar: Position is not accessible");
    // Obstacle 1 in cell 1 can be cleared with this offer, so the failure comes from the avatar
    // position alone. A clear that also moves the avatar follows the same rule and gives the same
    // message as a move.
    auto clear = world.ClearOf(1, 1, 1);
    clear->avatarPos = CloudId{0};
    EXPECT_EQ(FailureOf([&] { world.Answer<Inventory::RewardsResponse>(*clear); }),
              "Unable to move avatar: Position is not accessible");
    move.position = CloudId{1};
    world.Run(move);
    EXPECT_EQ(world.progress().avatarPos, CloudId{1});
}

TEST(SceneClearing, CellAndObjectFailuresNameTheCells) {
    struct Case {
        std::vector<ObjectWithGroup> entries;  // a cell alone has object id 0
        const char* message;
    };
    // Cell 0 is out of reach, whereas cell 1 is reachable but still holds obstacles, hence the two
    // different messages. The special cell ids appear in the text by name, not as numbers.
    const Case cases[] = {
        {{{SceneId::None, CloudId{0}}}, "Group 0 is not accessible"},
        {{{SceneId::None, CloudId{1}}}, "Group 1 is not cleared"},
        {{{SceneId{2}, CloudId::None}}, "Object 2 is not accessible from group None"},
        {{{SceneId{2}, CloudId::Special}}, "Object 2 is not accessible from group Special"},
        {{{SceneId{7}, CloudId{0}}}, "Object 7 is not accessible from group 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Built anew for each row, so that nothing a request does can affect the next message.
        ScenesWorld world;
        Scenes::DynamiteClear dynamite;
        dynamite.scene = world.home;
        dynamite.obstacles = c.entries;
        EXPECT_EQ(FailureOf([&] { world.Answer<Scenes::RewardsPerObjectResponse>(dynamite); }), c.message);
    }
    ScenesWorld world;
    world.progress().cleared.Set(SceneId{2}, true);
    Scenes::DynamiteClear again;
    again.scene = world.home;
    again.obstacles = {{SceneId{2}, CloudId{1}}};
    EXPECT_EQ(FailureOf([&] { world.Answer<Scenes::RewardsPerObjectResponse>(again); }), "Object 2 already cleared");
}

TEST(SceneClearing, ClearGroupsUnlocksCellsWhoseObstaclesAreGone) {
    ScenesWorld world;
    // Written straight into the progress, so the obstacles are gone while cell 1 is not yet marked
    // as unlocked. That gap is what the query reports and the request then closes.
    for (std::int32_t id : {1, 2, 3, 4}) world.progress().cleared.Set(SceneId{id}, true);
    EXPECT_EQ(world.progress().GetUnlockedGroupsAll(), (std::vector<CloudId>{CloudId{1}}));
    Scenes::ClearGroups clear;
    clear.scene = world.home;
    clear.groups = {CloudId{1}};
    world.Run(clear);
    EXPECT_TRUE(world.progress().groups[CloudId{1}]);
    // Cell 0 is reachable now; it unlocks once obstacle 7 is taken as cleared.
    std::vector<CloudId> visited;
    // Starts at cell 1 and appends to visited in the order of the walk. The last argument treats
    // object 7 as cleared for this query, which lets the walk go on into cell 0.
    world.progress().GetUnlockedGroupsFrom(CloudId{1}, visited, SceneId{7});
    EXPECT_EQ(visited, (std::vector<CloudId>{CloudId{1}, CloudId{0}}));
}

TEST(SceneClearing, RespawnNeedsARecordedTimeThatHasPassed) {
    ScenesWorld world;
    configs::SceneProgress& progress = world.progress();
    Scenes::RespawnObstacle respawn;
    respawn.scene = world.home;
    respawn.target = SceneId{3};
    progress.cleared.Set(SceneId{3}, true);
    // Being cleared is not enough: with no recorded time the respawn is refused. A time one minute
    // ahead gives the same message below.
    EXPECT_EQ(FailureOf([&] { world.Run(respawn); }), "Can`t respawn obstacle");
    progress.respawnObjects.Set(SceneId{3}, ScenesWorld::kStart + korv::Duration::Minutes(1));
    EXPECT_EQ(FailureOf([&] { world.Run(respawn); }), "Can`t respawn obstacle");

    // Paying after the time has passed charges nothing.
    world.profile->AdvanceTime(korv::Duration::Minutes(2));
    Scenes::SpeedupRespawnable speedup;
    speedup.scene = world.home;
    speedup.respawnableId = SceneId{3};
    speedup.cash = 10;
    world.Run(speedup);
    EXPECT_EQ(world.inventory().cash(), 50);

    // Leftover progress is planted so that the respawn has something to erase; otherwise the
    // returned obstacle would start partly cleared. The recorded time stays in place afterwards.
    progress.odata.Set(SceneId{3}, 1);
    world.Run(respawn);
    EXPECT_FALSE(progress.cleared[SceneId{3}]);
    EXPECT_FALSE(progress.odata.ContainsKey(SceneId{3}));
    EXPECT_TRUE(progress.respawnObjects.ContainsKey(SceneId{3}));
}

TEST(SceneClearing, FixedDynamiteGoesOffOnce) {
    ScenesWorld world;
    Scenes::FixedDynamiteClear fixed;
    fixed.scene = world.home;
    fixed.dynamiteId = SceneId{8};
    fixed.obstacles = {{SceneId{2}, CloudId{1}}};
    world.Answer<Scenes::RewardsPerObjectResponse>(fixed);
    EXPECT_TRUE(world.progress().cleared[SceneId{8}]);
    EXPECT_TRUE(world.progress().cleared[SceneId{2}]);
    // Obstacle 2 is cleared by now too, yet the message is about the dynamite, so the dynamite's
    // own state is checked before its targets.
    EXPECT_EQ(FailureOf([&] { world.Answer<Scenes::RewardsPerObjectResponse>(fixed); }), "Dynamite already cleared");
    fixed.dynamiteId = SceneId{7};
    EXPECT_EQ(FailureOf([&] { world.Answer<Scenes::RewardsPerObjectResponse>(fixed); }), "Object is not FixedDynamite");
}

TEST(SceneClearing, InteractCollectsASimpleProductionAndKeepsItsStartTime) {
    ScenesWorld world;
    auto well = MakeItem<configs::SimpleProduction>(16, "well");
    well->rewards = configs::ItemStack::Currency(configs::CurrencyType::Money, 2);
    world.home->entities[6] = well;
    // The object needs both an entry in the scene and a place in the object list of a cell,
    // because the token below names it by object and cell.
    world.home->fixedClouds.clouds[3].objects.push_back(SceneId{6});
    world.Load();
    Scenes::Interact interact;
    interact.obj = configs::SceneObjectToken{world.home, SceneId{6}, CloudId{3}};

    // Never started: all three slots are ready, and the run restarts now.
    world.Answer<Inventory::RewardsResponse>(interact);
    // Three slots of 2 Money each. For a production, odata holds the start time rather than spent
    // energy, and the object stays uncleared so that it can be collected again.
    EXPECT_EQ(world.money(), 6);
    EXPECT_EQ(world.progress().odata[SceneId{6}], ScenesWorld::kStart.value);
    EXPECT_FALSE(world.progress().cleared[SceneId{6}]);
    // No time has passed since the restart, so a second collection finds nothing.
    EXPECT_EQ(FailureOf([&] { world.Answer<Inventory::RewardsResponse>(interact); }), "Nothing ready");

    interact.obj.group = CloudId{1};
    EXPECT_EQ(FailureOf([&] { world.Answer<Inventory::RewardsResponse>(interact); }), "Object is not accessible");
    // The token still names the wrong cell, but the message changes, which shows that the cleared
    // flag is looked at before the cell.
    world.progress().cleared.Set(SceneId{6}, true);
    EXPECT_EQ(FailureOf([&] { world.Answer<Inventory::RewardsResponse>(interact); }), "Object already cleared");
}

TEST(SceneClearing, RequestsOnASceneWithoutProgressFailAsANullReference) {
    ScenesWorld world;
    auto other = MakeItem<configs::RegularSceneData>(101, "elsewhere");
    Scenes::ClearGroups groups;
    groups.scene = other;
    groups.groups = {CloudId{0}};
    // The scene was given no progress in this world, so the failure is recognised by its exception
    // type and not by a message. Both requests must behave alike here.
    EXPECT_THROW(world.Run(groups), korv::NullReferenceException);
    Scenes::RespawnObstacle respawn;
    respawn.scene = other;
    respawn.target = SceneId{1};
    EXPECT_THROW(world.Run(respawn), korv::NullReferenceException);
}

}  // namespace
}  // namespace tamrows::modules::testing
