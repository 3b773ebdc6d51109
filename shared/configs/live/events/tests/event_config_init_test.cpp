/*
 * Checks what Init derives from config data (a price map, one quest per scoring entry, a total of
 * quest slots) and how ratings turn level and tier into a group number. Several tests run Init a
 * second time over changed data, since the derived state must be rebuilt and not added to. The
 * rating tests call the computations directly with small tables, including values outside them.
 */
#include <gtest/gtest.h>

#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/marathon_event.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/scoring_systems.h"

namespace tamrows::configs {
namespace {

TEST(EventConfigInitTest, ExchangeMapKeepsFirstPlaceAndLaterPrice) {
    auto wood = std::make_shared<ItemData>();
    auto stone = std::make_shared<ItemData>();
    GameEventExchangeSystem system;
    // Wood is listed twice and one entry has no item, so four entries must shrink to two: the null
    // one is left out and the second wood price, 3, replaces the first, 1, without moving wood
    // from the front.
    system.exchange = {{wood, ItemStack::Money(1)}, {stone, ItemStack::Money(2)}, {nullptr, ItemStack::Money(9)},
                       {wood, ItemStack::Money(3)}};
    system.Init();
    ASSERT_EQ(system.exchangeMap().size(), 2u);
    EXPECT_EQ(system.exchangeMap()[0].first, wood.get());
    EXPECT_EQ(system.exchangeMap()[0].second.amount, 3);
    EXPECT_EQ(system.PriceOf(stone.get())->amount, 2);
    // An item without a price gives a null pointer, and so does asking for no item at all; callers
    // must test the result before they read an amount.
    EXPECT_EQ(system.PriceOf(nullptr), nullptr);

    // A second initialisation over changed data keeps nothing of the first.
    system.exchange = {{stone, ItemStack::Money(5)}};
    system.Init();
    ASSERT_EQ(system.exchangeMap().size(), 1u);
    EXPECT_EQ(system.PriceOf(wood.get()), nullptr);
    EXPECT_EQ(system.PriceOf(stone.get())->amount, 5);
}

TEST(EventConfigInitTest, QuestScoringRebuildsOneGlobalQuestPerEntry) {
    GameEventQuestScoringSystem system;
    system.extraPoints.resize(3);
    // Only the middle entry has tasks, worth 4 + 6 = 10 points. The other two have none and must
    // still get a quest, so that a quest's index matches its entry.
    system.extraPoints[1].tasks = {{nullptr, 4}, {nullptr, 6}};
    system.Init();
    ASSERT_EQ(system.rewardsMap().size(), 3u);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(system.rewardsMap()[static_cast<std::size_t>(i)]->index, i);
        EXPECT_EQ(system.rewardsMap()[static_cast<std::size_t>(i)]->owner, &system);
    }
    EXPECT_EQ(system.rewardsMap()[1]->totalPoints(), 10);
    // With fewer entries than before, quests left over from the first Init would show up as a
    // count above 1.
    system.extraPoints.resize(1);
    system.Init();
    EXPECT_EQ(system.rewardsMap().size(), 1u);
}

TEST(EventConfigInitTest, MarathonCountsTheSlotsOfAllPools) {
    MarathonGameEventData marathon;
    // No pools are set yet, so the total must come out as 0 without reading the empty optional.
    marathon.Init();
    EXPECT_EQ(marathon.totalQuestCount(), 0);
    // The middle pool keeps its default count, which adds nothing to the expected total of 2 + 5 =
    // 7.
    marathon.questPools = std::vector<MarathonQuestPool>(3);
    (*marathon.questPools)[0].questCount = 2;
    (*marathon.questPools)[2].questCount = 5;
    marathon.Init();
    EXPECT_EQ(marathon.totalQuestCount(), 7);
}

TEST(RatingsConfigTest, GroupIsLevelBandTimesTiersPlusTier) {
    struct Case {
        std::vector<std::int32_t> split;
        std::int32_t level;
        std::int32_t tierCount;
        std::int32_t tier;
        std::int32_t group;
    };
    // In the first row level 15 lies between 10 and 20, so its band is 1; tier 5 is clamped to 2,
    // the last of 3, and the group is 1 * 3 + 2 = 5. An empty split puts each level in band 0,
    // which leaves the tier alone.
    const Case cases[] = {
        {{10, 20}, 15, 3, 5, 5},  // band 1, tier clamped to 2
        {{10, 20}, 5, 3, 1, 1},
        {{10, 20}, 25, 3, -4, 6},  // band 2, tier clamped to 0
        {{10, 20}, 10, 3, 0, 3},   // a level equal to a split entry is in the band above it
        {{}, 40, 4, 2, 2},
        {{10, 20}, 15, 0, 2, 1},  // no tiers: the level band alone
    };
    for (const Case& c : cases) {
        std::int32_t group = 0;
        // The order matters, as both calls work on the same number: the first puts the level band
        // into the group, and the second multiplies that by the tier count and adds the tier.
        RatingsConfig::AddTierComputation(c.level, c.split, group);
        RatingsConfig::AddTierComputation(c.tier, c.tierCount, group);
        EXPECT_EQ(group, c.group) << "level " << c.level << " tier " << c.tier;
    }
}

TEST(RatingsConfigTest, TierConfigIsClampedToTheTable) {
    RatingsConfig config;
    // With no tiers there is nothing to clamp to and the result is null; once the table has
    // entries, a tier below or above it gives the first or last one.
    EXPECT_EQ(config.GetTierConfig(0), nullptr);
    config.tiers.resize(2);
    EXPECT_EQ(config.GetTierConfig(-1), &config.tiers[0]);
    EXPECT_EQ(config.GetTierConfig(1), &config.tiers[1]);
    EXPECT_EQ(config.GetTierConfig(7), &config.tiers[1]);
}

}  // namespace
}  // namespace tamrows::configs
