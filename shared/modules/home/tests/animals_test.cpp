/*
 * Exercises the Animals module through a small home world holding one cow, mostly by sending
 * requests and then reading the cow's record, the inventory and the recorded events. Barn fixes
 * the starting numbers that the expectations are worked out from, and each test builds its own.
 * With these settings a product takes 10 minutes and one hay, and pays 2 money. The scene clock
 * stands at kStart until a test advances it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/modules/home/animals.h"
#include "shared/modules/home/tests/support/home_world.h"

namespace tamrows::modules::testing {
namespace {

using configs::testing::FailureOf;

// The home world with the cow at id 12 placed 25 minutes ago, 5 hay held and 3 charges left.
struct Barn {
    // The animal has to be owned before its record is made, and the start is set after InitAnimal
    // so that the 25 minutes hold. The world member is declared last, yet is fully built before
    // this body runs.
    Barn() {
        world.Own(12, *world.animal);
        animals().InitAnimal(SceneId{12});
        cow().start = ScenesWorld::kStart - korv::Duration::Minutes(25);
        world.inventory().RawAdd(world.food, 5);
    }
    Animals& animals() { return world.Module<Animals>(); }
    AnimalEntity& cow() { return animals().Require(SceneId{12}); }
    // Returns the failure text, or an empty string when the request went through, which includes
    // requests that collected nothing.
    std::string Collect(std::int32_t count, std::int32_t cash = 0) {
        Animals::Collect collect;
        collect.animal = SceneId{12};
        collect.count = count;
        collect.cash = cash;
        return FailureOf([&] { world.Answer<Inventory::RewardsResponse>(collect); });
    }
    std::int32_t hay() { return world.inventory().ItemCount(world.food->itemId); }
    HomeWorld world;
};

TEST(Animals, ReadyProductsAreCappedByTimeFoodAndCharges) {
    Barn barn;
    EXPECT_EQ(barn.cow().readyProducts(), 2);
    // Now 85 minutes have passed, enough for 8 products by time, and 5 hay are held, so the 3
    // charges are the smallest limit.
    barn.world.profile->AdvanceTime(korv::Duration::Hours(1));
    EXPECT_EQ(barn.cow().readyProducts(), 3) << "charges";
    barn.cow().count = 0;
    // One hay of the 5 remains and becomes the smallest limit.
    barn.world.inventory().RawSubtract(barn.world.food, 4);
    EXPECT_EQ(barn.cow().readyProducts(), 1) << "food";
}

TEST(Animals, CollectingFeedsTheAnimalAndMovesItsClock) {
    Barn barn;
    EXPECT_EQ(barn.Collect(2), "");
    EXPECT_EQ(barn.world.money(), 4);
    EXPECT_EQ(barn.hay(), 3);
    EXPECT_EQ(barn.cow().count, 2);
    // The clock moves by the two products taken, 20 minutes, and not to the present: the 5 minutes
    // already spent on the next product are kept.
    EXPECT_EQ(barn.cow().start, ScenesWorld::kStart - korv::Duration::Minutes(5));
    EXPECT_EQ(barn.world.events().animalCounts, std::vector<std::int32_t>{2});
}

TEST(Animals, CollectionsThatCannotHappenChangeNothing) {
    struct Case {
        std::int32_t count;
        std::int32_t cash;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {3, 0, ""},                              // only 2 ready, nothing offered
        {3, 1, ""},                              // a cash buys a minute, not the 5 missing
        {-1, 0, "Invalid spend item amount "},   // fails at the food spend
    };
    for (const Case& c : cases) {
        // A new barn for each case, so the untouched values below are the starting ones.
        Barn barn;
        const std::string failure = barn.Collect(c.count, c.cash);
        // Only the start of the message is compared, since the full text goes on after it. An
        // empty prefix matches any text, so the next check is what proves that a case without an
        // expected failure did not fail.
        EXPECT_EQ(failure.substr(0, c.failure.size()), c.failure) << c.count;
        EXPECT_EQ(failure.empty(), c.failure.empty()) << c.count;
        EXPECT_EQ(barn.world.money(), 0) << c.count;
        EXPECT_EQ(barn.world.cash(), 50) << c.count;
        EXPECT_EQ(barn.hay(), 5) << c.count;
        EXPECT_EQ(barn.cow().count, 0) << c.count;
        EXPECT_EQ(barn.cow().start, ScenesWorld::kStart - korv::Duration::Minutes(25)) << c.count;
        // The event reports the requested count, here 3, even though nothing was collected.
        if (c.failure.empty()) {
            EXPECT_EQ(barn.world.events().animalCounts, std::vector<std::int32_t>{c.count});
        }
    }
}

TEST(Animals, CashBuysTheMissingTime) {
    Barn barn;
    // Three products need 30 minutes and 25 have passed, so the missing 5 cost 5 cash, one a
    // minute.
    EXPECT_EQ(barn.Collect(3, 5), "");
    EXPECT_EQ(barn.world.cash(), 45);
    EXPECT_EQ(barn.world.money(), 6);
    EXPECT_EQ(barn.cow().chargesLeft(), 0);
}

TEST(Animals, RechargingPaysThePriceOfTheActiveCount) {
    Barn barn;
    Animals::RechargeAnimal recharge;
    recharge.id = SceneId{12};
    // No charge has been used yet, so there is nothing to reset.
    EXPECT_EQ(FailureOf([&] { barn.world.Answer<Inventory::RewardsResponse>(recharge); }), "Reset not required");
    // Exhausted and alone of its kind: the first price; recharged early it counts itself.
    for (const auto& [used, price] : std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 1}, {1, 2}}) {
        // Both passes pay from the same inventory, so the price is taken as a difference and not
        // from the starting 50.
        const std::int32_t before = barn.world.cash();
        barn.cow().count = used;
        barn.world.Answer<Inventory::RewardsResponse>(recharge);
        EXPECT_EQ(before - barn.world.cash(), price) << used;
        EXPECT_EQ(barn.cow().count, 0);
    }
    recharge.id = SceneId{-3};
    EXPECT_EQ(FailureOf([&] { barn.world.Answer<Inventory::RewardsResponse>(recharge); }), "Animal not exists");
}

TEST(Animals, RestartLeavesAtMostTheGivenProductsReady) {
    Barn barn;
    Animals::RestartAnimals restart;
    // Zero lets no product stay ready, so the clock moves up to the present and the two that were
    // ready are lost.
    restart.counts.Set(SceneId{12}, 0);
    barn.world.Run(restart);
    EXPECT_EQ(barn.cow().start, ScenesWorld::kStart);
    EXPECT_EQ(barn.cow().readyProducts(), 0);
}

}  // namespace
}  // namespace tamrows::modules::testing
