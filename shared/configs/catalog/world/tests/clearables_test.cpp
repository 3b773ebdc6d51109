/*
 * Runs the clear rules of obstacles, chests, expansions, roulettes and respawn groups against a
 * small world built for the test. A typical test fills configs by hand, loads them, calls Clear
 * inside InRequest and then checks what came back in the ClearParameters, the inventory, the
 * recorded events or the scene progress. Where a rule draws random numbers, the test copies the
 * request's generator before the rule runs and replays the same draws on the copy to learn the
 * expected result.
 */
#include <gtest/gtest.h>

#include <span>

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/economy/not_enough_resources_exception.h"

namespace tamrows::configs::testing {
namespace {

// GoogleTest builds a new fixture for each test, so no inventory, progress or event carries over
// between tests; within one test the cases of a loop do share them.
class ClearablesTest : public ::testing::Test {
protected:
    ClearablesTest() {
        scene->entities.resize(8);
        home->isDefault = true;
    }

    // An obstacle costing `cost` with stage thresholds at the keys.
    static std::shared_ptr<ObstacleData> Obstacle(std::int32_t cost, std::vector<std::int32_t> keys = {}) {
        auto obstacle = MakeItem<ObstacleData>(20, "rock");
        obstacle->energyCost = cost;
        for (std::int32_t key : keys) obstacle->clearStages.push_back({key, "stage"});
        return obstacle;
    }
    // `usedEnergy` goes in as the energy offered and comes back as the energy taken; `progress`
    // likewise goes in as the energy already spent and is updated by the clear. The one id feeds
    // both the target and the transaction, so the two always agree.
    ClearParameters Parameters(std::int32_t offered, std::int32_t progress, std::int32_t id = 3) {
        ClearParameters parameters;
        parameters.target = SceneIdRef(scene, id);
        parameters.usedEnergy = offered;
        parameters.progress = progress;
        parameters.transaction = TransactionInfo(&TransactionSource::ClearObstacle, scene->itemId, static_cast<SceneId>(id));
        return parameters;
    }
    std::int32_t Count(const std::shared_ptr<ItemData>& item) { return world.inventory().Count(item->itemId); }

    WorldRules world;
    std::shared_ptr<RegularSceneData> scene = MakeItem<RegularSceneData>(5, "scene");
    std::shared_ptr<HomeSceneData> home = MakeItem<HomeSceneData>(6, "home");
    std::shared_ptr<ItemData> wood = MakeItem<ItemData>(1, "wood");
    std::shared_ptr<ItemData> stone = MakeItem<ItemData>(2, "stone");
    // The record handed to Clear directly. It is separate from the records in world.scenes(),
    // which the expansion price and the home respawn read instead.
    SceneProgress progress;
};

TEST_F(ClearablesTest, StagesFollowTheThresholds) {
    const auto obstacle = Obstacle(30, {10, 20});
    struct Case {
        std::int32_t energy, stage;
    };
    // The stage is the number of keys reached, plus one once the full cost is reached: 9 is below
    // the first key, 10 already counts, 25 has passed both, and 30 pays the cost. Energy beyond
    // the cost, as with 45, adds no further stage.
    for (const Case& c : {Case{9, 0}, Case{10, 1}, Case{25, 2}, Case{30, 3}, Case{45, 3}}) {
        EXPECT_EQ(obstacle->GetClearStage(c.energy), c.stage) << c.energy;
    }
    // Stage 0 starts at 0, stage 2 at the second key, and the stage after the last key at the cost
    // itself, 30.
    EXPECT_EQ(obstacle->GetStageStartEnergy(0), 0);
    EXPECT_EQ(obstacle->GetStageStartEnergy(2), 20);
    EXPECT_EQ(obstacle->GetStageStartEnergy(3), 30);
    EXPECT_EQ(Obstacle(30)->GetClearStage(29), 0);
}

TEST_F(ClearablesTest, ObstacleClearsDispatchOneEventPerClear) {
    world.Load({scene, wood});
    struct Case {
        std::vector<std::int32_t> keys;
        std::int32_t offered, progress;
        bool cleared;
        // A partial clear adds the used energy to the progress (11 + 3 = 14), while a full clear
        // leaves the progress as it was passed in.
        std::int32_t used, progressAfter;
        // -1: no event.
        std::int32_t stageFrom, stageTo, stageEnergy;
        bool fullClear;
    };
    // Energy taken is capped by what remains: 40 offered at progress 0 uses 30, and 15 offered at
    // progress 25 uses 5. `stageEnergy` is instead the distance between the starts of the two
    // stages, so the last case reports 30 - 20 = 10 although only 5 was spent.
    const Case cases[] = {
        // Inside one stage: no event.
        {{10, 20}, 3, 11, false, 3, 14, -1, -1, 0, false},
        // Across both thresholds: one event of two stages.
        {{10, 20}, 22, 0, false, 22, 22, 0, 2, 20, false},
        // A full clear from 0 without stages.
        {{}, 40, 0, true, 30, 0, 0, 1, 30, true},
        // A full clear from stage 2 of 3.
        {{10, 20}, 15, 25, true, 5, 25, 2, 3, 10, true},
    };
    for (const Case& c : cases) {
        const auto obstacle = Obstacle(30, c.keys);
        // The event list belongs to the world, so without this the events of earlier cases would
        // be counted in this one.
        world.stageEvents().clear();
        InRequest(4, [&] {
            ClearParameters parameters = Parameters(c.offered, c.progress);
            EXPECT_EQ(obstacle->Clear(parameters, progress), c.cleared);
            EXPECT_EQ(parameters.usedEnergy, c.used);
            EXPECT_EQ(parameters.progress, c.progressAfter);
        });
        const auto& events = world.stageEvents();
        if (c.stageFrom < 0) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.offered;
        EXPECT_EQ(events[0].obstacle, obstacle.get());
        EXPECT_EQ(events[0].target, SceneIdRef(scene, 3));
        EXPECT_EQ(events[0].stageFrom, c.stageFrom);
        EXPECT_EQ(events[0].stageTo, c.stageTo);
        EXPECT_EQ(events[0].stageEnergy, c.stageEnergy);
        EXPECT_EQ(events[0].energy, c.used);
        EXPECT_EQ(events[0].fullClear, c.fullClear);
    }
}

TEST_F(ClearablesTest, OfferingNoEnergyWhileEnergyRemainsFails) {
    const auto obstacle = Obstacle(30);
    InRequest(1, [&] {
        // 20 of the 30 energy is still owed, so an offer of 0 cannot count as finishing the
        // obstacle.
        ClearParameters parameters = Parameters(0, 10);
        // Caught by hand rather than with EXPECT_THROW because both the message and the error type
        // are checked.
        try {
            obstacle->Clear(parameters, progress);
            FAIL() << "the clear went through";
        } catch (const korv::AssertionException& error) {
            EXPECT_STREQ(error.what(), "Need to spend at least 1 energy");
            EXPECT_EQ(static_cast<int>(error.errorType()), 2002);
        }
    });
}

TEST_F(ClearablesTest, FullClearAwardsInOrderAndDrawsOneTrialPerDrop) {
    auto obstacle = Obstacle(10);
    obstacle->possibleEnergyDrop = {wood, stone};
    obstacle->maxDropItems = 2;
    world.Load({scene, wood, stone, obstacle});
    // p = 10 * 0.5 / (20 * 2) = 0.125 for either item.
    world.cache().cashbackEnergyValue = {{wood->itemId, 20.0f}, {stone->itemId, 20.0f}};
    InRequest(11, [&] {
        korv::Random& random = RNG::AsyncRandom();
        // The copy must be taken before Clear, while both generators are in the same state. The
        // replay then follows the rule's own order: one draw to choose between the two items, then
        // one trial for each unit of `maxDropItems`.
        korv::Random reference = random;
        const std::int32_t pick = reference.Next(2);
        std::int32_t expected = 0;
        for (int trial = 0; trial < 2; ++trial) expected += reference.NextDouble() < 0.125 ? 1 : 0;
        ClearParameters parameters = Parameters(10, 0);
        parameters.energyCashback = 0.5f;
        ASSERT_TRUE(obstacle->Clear(parameters, progress));
        // The next values match only if Clear consumed as many draws as the replay did, so this
        // catches an extra or missing trial even when the item count happens to be right.
        EXPECT_EQ(random.Next(), reference.Next()) << "one item draw and exactly two trials";
        EXPECT_EQ(Count(pick == 0 ? wood : stone), expected);
    });

    // An item without a cash-back value gives nothing; an energy item comes back with the clear.
    obstacle->possibleEnergyDrop = {stone};
    obstacle->energyItem = wood;
    obstacle->energyPerItem = 4.0f;
    obstacle->energyCost = 8;
    world.cache().cashbackEnergyValue.clear();
    // The first part may already have dropped some wood, so only the difference is checked.
    const std::int32_t before = Count(wood);
    InRequest(12, [&] {
        ClearParameters parameters = Parameters(8, 0);
        ASSERT_TRUE(obstacle->Clear(parameters, progress));
    });
    // 8 energy / 4 per item has no fraction: 2 back, plus the one of the full clear.
    EXPECT_EQ(Count(wood) - before, 3);
}

TEST_F(ClearablesTest, CashbackFactorOfAnABTestListingTheObject) {
    auto obstacle = Obstacle(10);
    obstacle->possibleEnergyDrop = {wood};
    obstacle->maxDropItems = 1;
    auto test = MakeItem<ABTestEnergyCashback>(40, "cashback");
    test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
    test->selector.fixedGroup = 1;
    test->energyCashback = 2.0f;
    // Only object 3 is listed, which makes object 4 the control case with the same obstacle and
    // the same offer.
    test->entities = {SceneIdRef(scene, 3)};
    world.Load({scene, wood, obstacle, test});
    // With this value the test's factor gives 10 * 2 / (10 * 1) = 2, and the single allowed drop
    // is certain.
    world.cache().cashbackEnergyValue = {{wood->itemId, 10.0f}};
    // The scene's factor 0 gives nothing; the test's 2 makes p = 2: one unit without a trial.
    struct Case {
        std::int32_t id, dropped;
    };
    for (const Case& c : {Case{4, 0}, Case{3, 1}}) {
        const std::int32_t before = Count(wood);
        InRequest(3, [&] {
            ClearParameters parameters = Parameters(10, 0, c.id);
            ASSERT_TRUE(obstacle->Clear(parameters, progress));
        });
        EXPECT_EQ(Count(wood) - before, c.dropped) << c.id;
    }
}

TEST_F(ClearablesTest, PaidClearablesTakeTheirCostBeforeTheyAward) {
    auto chest = MakeItem<MapChestData>(21, "chest");
    auto restoration = MakeItem<MapRestorationObject>(22, "ruin");
    auto tap = MakeItem<MapTapRewardData>(23, "tap");
    auto respawning = MakeItem<RespawnableChestData>(24, "box");
    world.Load({scene, wood, chest, restoration, tap, respawning});
    const std::vector<std::shared_ptr<CommonClearableObjectData>> kinds{chest, restoration, tap, respawning};
    for (const auto& kind : kinds) {
        kind->cost = {ItemStack::Item(wood.get(), 2)};
        // The kinds declare `rewards` in their own types and not in the common base, hence the
        // casts. Setting the reward equal to the cost is what makes the order visible: with an
        // empty inventory, a clear that awarded first could pay for itself.
        if (auto* c = dynamic_cast<MapChestData*>(kind.get())) c->rewards = kind->cost;
        if (auto* r = dynamic_cast<MapRestorationObject*>(kind.get())) r->rewards = kind->cost;
        if (auto* t = dynamic_cast<MapTapRewardData*>(kind.get())) t->rewards = kind->cost;
        // The reward would pay the price if it came first.
        InRequest(1, [&] {
            ClearParameters parameters = Parameters(7, 0);
            EXPECT_THROW(kind->Clear(parameters, progress), NotEnoughResourcesException) << kind->name();
        });
    }
    world.inventory().RawAdd(wood, 2);
    InRequest(1, [&] {
        ClearParameters parameters = Parameters(7, 0);
        EXPECT_TRUE(respawning->Clear(parameters, progress));
        // The 7 energy offered is left alone, since this kind is paid for in items.
        EXPECT_EQ(parameters.usedEnergy, 0);
    });
    // The clear took 2 wood and the reward gave 2 back, so the count ends where it began.
    EXPECT_EQ(Count(wood), 2);
    EXPECT_EQ(progress.respawnObjects[static_cast<SceneId>(3)], world.now() + korv::Duration::Hours(2));
}

TEST_F(ClearablesTest, ExpansionPaysItsPriceOnly) {
    home->expansionBlockers.resize(3);
    for (std::int32_t i = 0; i < 3; ++i) home->expansionBlockers[static_cast<std::size_t>(i)].id = static_cast<SceneId>(i + 1);
    auto expansion = MakeItem<ExpansionObstacleData>(25, "fence");
    // Two price steps, 1 wood and then 5, for three blockers, so the list runs out before the
    // blockers do.
    expansion->price = {{{ItemStack::Item(wood.get(), 1)}}, {{ItemStack::Item(wood.get(), 5)}}};
    world.Load({scene, home, wood, expansion});
    SceneProgress& homeProgress = world.scenes().progress[home->itemId];
    struct Case {
        std::int32_t cleared, count, price;
    };
    // The number of cleared blockers selects the step: none gives 1 wood, one gives 5, and three
    // lies past the end of the list and stays at the last price. Cleared ids pile up from case to
    // case, so all three are cleared when the loop ends.
    for (const Case& c : {Case{0, 0, 1}, Case{1, 1, 5}, Case{3, 3, 5}}) {
        for (std::int32_t id = 1; id <= c.cleared; ++id) homeProgress.cleared.Set(static_cast<SceneId>(id), true);
        // Starts at -1 because 0 is a real answer, the one expected in the first case.
        std::int32_t count = -1;
        const auto price = expansion->GetNextPrice(count);
        EXPECT_EQ(count, c.count);
        ASSERT_EQ(price.size(), 1u);
        EXPECT_EQ(price[0].amount, c.price);
    }
    // With all blockers cleared the price is 5, so 6 wood leaves 1.
    world.inventory().RawAdd(wood, 6);
    world.TakeStats("");
    InRequest(1, [&] {
        ClearParameters parameters = Parameters(9, 0);
        EXPECT_TRUE(expansion->Clear(parameters, progress));
        EXPECT_EQ(parameters.usedEnergy, 0) << "offered energy is not spent on top of the price";
    });
    EXPECT_EQ(Count(wood), 1);
    const auto stats = world.TakeStats("expansion_bought");
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_NE(stats[0].find("ExpansionNmb"), std::string::npos);
}

TEST_F(ClearablesTest, RouletteSpinsCostTheirFullPrice) {
    auto roulette = MakeItem<RouletteChestData>(26, "wheel");
    roulette->rollEnergy = 5;
    roulette->totalScore = 10;
    // A single sector makes the score of a spin known in advance: 4.
    roulette->sectors = {{1.0f, 4}};
    roulette->rewards = {ItemStack::Item(wood.get(), 1)};
    world.Load({scene, wood, roulette});
    struct Case {
        std::int32_t offered, progress;
        bool opened;
        std::int32_t progressAfter;
    };
    // The first spin reaches 4 of 10 and leaves the chest closed; the second goes from 6 to 10 and
    // opens it. An offer of 9 still pays for one spin of 5, and the rest is not taken.
    for (const Case& c : {Case{5, 0, false, 4}, Case{9, 6, true, 10}}) {
        InRequest(1, [&] {
            ClearParameters parameters = Parameters(c.offered, c.progress);
            EXPECT_EQ(roulette->Clear(parameters, progress), c.opened);
            EXPECT_EQ(parameters.usedEnergy, 5);
            EXPECT_EQ(parameters.progress, c.progressAfter);
        });
    }
    // Only the spin that opened the chest paid the reward.
    EXPECT_EQ(Count(wood), 1);
    // One energy short of a spin's price fails instead of spinning for less.
    InRequest(1, [&] {
        ClearParameters parameters = Parameters(4, 0);
        EXPECT_THROW(roulette->Clear(parameters, progress), korv::AssertionException);
    });
}

TEST_F(ClearablesTest, RespawnGroupsBringBackOneObject) {
    world.Load({scene, home});
    progress.config = home;
    RespawnGroup group;
    group.objects = {SceneIdRef(home, 1), SceneIdRef(home, 2), SceneIdRef(home, 3)};
    progress.odata.Set(static_cast<SceneId>(2), 7);
    InRequest(8, [&] {
        // A copy of the generator, so peeking at the draw does not disturb the one DoRespawn
        // makes. The drawn index is the object that stays present.
        korv::Random reference = RNG::AsyncRandom();
        const std::int32_t present = reference.Next(3);
        std::vector<SceneId> respawned;
        group.DoRespawn(progress, true, &respawned);
        std::vector<SceneId> expected;
        for (std::int32_t j = 0; j < 3; ++j) {
            const auto id = static_cast<SceneId>(j + 1);
            EXPECT_EQ(progress.cleared[id], j != present);
            // Nothing was cleared beforehand, so the drawn object does not change and the other
            // two become cleared; the list reports the ids whose state changed.
            if (j != present) expected.push_back(id);
        }
        EXPECT_EQ(respawned, expected);
        // Index 1 is object 2, the one given energy above. It keeps that energy only when it is
        // the drawn object.
        EXPECT_EQ(progress.odata.ContainsKey(static_cast<SceneId>(2)), present == 1) << "a changed object loses its energy";
    });

    // All cleared and no respawn in this period yet: it may run; an object of another scene stops it,
    // and so does a respawn earlier in the same period.
    for (std::int32_t id = 1; id <= 3; ++id) progress.cleared.Set(static_cast<SceneId>(id), true);
    EXPECT_TRUE(group.CanRespawn(progress));
    progress.lastRespawn = world.now();
    EXPECT_FALSE(group.CanRespawn(progress));
    // Removes the period as a reason to refuse, so the last check can fail only because of the
    // foreign object.
    progress.lastRespawn = korv::Timestamp::Null;
    group.objects.push_back(SceneIdRef(scene, 1));
    // The foreign reference also has id 1, so keeping that id cleared here rules out an uncleared
    // object as the cause.
    progress.cleared.Set(static_cast<SceneId>(1), true);
    EXPECT_FALSE(group.CanRespawn(progress));

    // The home respawn runs on the active home's progress and stamps it.
    auto respawn = MakeItem<HomeSceneObjectsRespawn>(27, "respawn");
    respawn->groups = {group};
    // `groups` holds a copy of the group with the foreign object still at its end; dropping it
    // leaves the three objects of the home.
    respawn->groups[0].objects.pop_back();
    SceneProgress& homeProgress = world.scenes().progress[home->itemId];
    homeProgress.config = home;
    std::vector<SceneId> respawned;
    // No progress is passed: the rule finds the home's record through the world's scenes, and that
    // record starts with nothing cleared.
    InRequest(2, [&] { respawn->ProcessRespawn(true, &respawned); });
    EXPECT_EQ(respawned.size(), 2u) << "all were present: only the drawn one stays";
    EXPECT_EQ(homeProgress.lastRespawn, world.now());
}

}  // namespace
}  // namespace tamrows::configs::testing
