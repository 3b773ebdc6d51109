/*
 * Pins the values that freshly constructed event configs start with. Numeric defaults go through
 * one table that a single loop compares, while text and list defaults are compared on their own
 * after it. Each row builds its own temporary object, so no row depends on another or on their
 * order.
 */
#include <gtest/gtest.h>

#include "shared/configs/live/events/endless_luck_event.h"
#include "shared/configs/live/events/event_battle_pass.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/leaderboard_tier_configuration.h"
#include "shared/configs/live/events/marathon_event.h"
#include "shared/configs/live/events/pinata_event.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/timepressing_event_chain.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;

// The construction defaults of the event configs, one row per persisted field that has one.
TEST(EventConfigDefaultsTest, NewConfigsCarryTheirDocumentedDefaults) {
    // One type has to hold counts, flags, enum values and lengths of time, so both sides are
    // 64-bit integers, and durations are turned into seconds before they are compared.
    struct Case {
        // Printed when a row fails, because the loop's own location is the same for all rows.
        const char* field;
        std::int64_t actual;
        std::int64_t expected;
    };
    // Durations are written as days times 86400 or hours times 3600: 2 * 86400 is 172800 seconds,
    // two days, and 30 * 3600 is 108000. Flags compare as 1 or 0, and the "is null" rows expect 0
    // from has_value(), which means the optional starts out empty rather than holding an empty
    // value. Enums and dates are cast to a 32-bit integer first; 2147483647 is the largest value
    // that type can hold. A row with a deliberately changed default must be changed together with
    // the config.
    const Case cases[] = {
        {"GameEventData.screenShowCooldown", GameEventData().screenShowCooldown.Seconds(), 3600},
        {"GameEventData.minLevel", GameEventData().minLevel, 10},
        {"GameEventData.maxLevel", GameEventData().maxLevel, 0},
        {"GameEventData.eventBuildAvailability", static_cast<std::int32_t>(GameEventData().eventBuildAvailability), -1},
        {"GameEventOfferStartup.duration", GameEventOfferStartup().duration.Seconds(), 0},
        {"GameEventOfferStartup.repeatCount", GameEventOfferStartup().repeatCount, 0},
        {"GameEventStartup.enabled", AdminGameEventStartup().enabled, 1},
        {"PeriodicGameEventStartup.teaserDuration", PeriodicGameEventStartup().teaserDuration.Seconds(), 2 * 86400},
        {"BuiltinGameEventStartup.duration", BuiltinGameEventStartup().duration.Seconds(), 6 * 86400},
        {"ParallelGameEventStartup.duration", ParallelGameEventStartup().duration.Seconds(), 4 * 86400},
        {"ParallelGameEventStartup.priority", ParallelGameEventStartup().priority, 0},
        {"ExpeditionStartupExtraSettings.overrideLaunchId", ExpeditionStartupExtraSettings().overrideLaunchId, 0},
        {"CalendarGameEventStartup.startDate", static_cast<std::int32_t>(CalendarGameEventStartup().startDate), 0},
        {"Rating.minScoreForLeaderboard", CalendarRating().minScoreForLeaderboard, 100},
        {"Rating.affectsLeaderboardTier", EventRating().affectsLeaderboardTier, 1},
        {"RatingsConfig.leaderboardGroupSoftLimit", RatingsConfig().leaderboardGroupSoftLimit, 30},
        {"RatingsConfig.lastPromotionPlace", RatingsConfig().lastPromotionPlace, 9},
        {"RatingsConfig.firstDemotionPlace", RatingsConfig().firstDemotionPlace, 21},
        {"RatingsConfig.leaderboardGroupingDuration", RatingsConfig().leaderboardGroupingDuration.Seconds(), 30 * 3600},
        {"RatingsConfig.levelSplit is null", RatingsConfig().levelSplit.has_value(), 0},
        {"RatingsConfig.hardLeaderboardGroupLimit", RatingsConfig::hardLeaderboardGroupLimit, 100},
        {"RatingsGlobalConfig.minLevel", RatingsGlobalConfig().minLevel, 0},
        {"GameEventScoringSystem.systemType", static_cast<std::int32_t>(GameEventSimpleScoringSystem().systemType), 0},
        {"GameEventTieredScoringSystem.scoreAwards is null", GameEventTokenScoringSystem().scoreAwards.has_value(), 0},
        {"LeaderboardTierConfiguration.tierCount", LeaderboardTierConfiguration().tierCount, 3},
        {"LeaderboardTierConfiguration.offlineTimeToFallback", LeaderboardTierConfiguration().offlineTimeToFallback.Seconds(),
         7 * 86400},
        {"TimepressingEventChain.startTime", static_cast<std::int32_t>(TimepressingEventChain().startTime), 2147483647},
        {"TimepressingEventChain.endDate", static_cast<std::int32_t>(TimepressingEventChain().endDate), 2147483647},
        {"TimepressingEventChain.teaserDuration", TimepressingEventChain().teaserDuration.Seconds(), 86400},
        {"EndlessLuckGameEventData.movesPerRound", EndlessLuckGameEventData().movesPerRound, 30},
        {"EndlessLuckGameEventData.cooldown", EndlessLuckGameEventData().cooldown.Seconds(), 6 * 3600},
        {"EndlessLuckGameEventData.excludeCountriesEnum is null", EndlessLuckGameEventData().excludeCountriesEnum.has_value(), 0},
        {"MarathonGameEventData.cooldown", MarathonGameEventData().cooldown.Seconds(), 6 * 3600},
        {"MarathonGameEventData.cooldownComplete", MarathonGameEventData().cooldownComplete.Seconds(), 0},
        {"PinataGameEventData.energyPerBat", PinataGameEventData().energyPerBat, 30},
        {"PinataGameEventData.energyPerSpawn", PinataGameEventData().energyPerSpawn, 500},
        {"PinataObstacleConfig.weight", PinataObstacleConfig().weight, 1},
        {"PinataObstacleConfig.duration", PinataObstacleConfig().duration.Seconds(), 3600},
        {"GameEventCurrencySystem.currencyType", static_cast<std::int32_t>(GameEventCurrencySystem().currencyType), 0},
        {"GameEventItemRewardSystem.energyPerItem", GameEventItemRewardSystem().energyPerItem, 10},
        {"GameEventShopSystem.ShopItem.count", GameEventShopSystem::ShopItem().count, 1},
        {"GameEventShopSystem.ShopItem.unique", GameEventShopSystem::ShopItem().unique, 0},
        {"GameEventRandomShopSystem.refreshDuration", GameEventRandomShopSystem().refreshDuration.Seconds(), 12 * 3600},
        {"GameEventScoringSystemWithLeaderboards.minScoreForLeaderboard",
         GameEventScoringSystemWithLeaderboards().minScoreForLeaderboard, 100},
        {"GameEventScoringSystemWithLeaderboards.affectsLeaderboardTier",
         GameEventScoringSystemWithLeaderboards().affectsLeaderboardTier, 1},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports each
    // default that differs.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;
    // A text default does not fit the integer columns of the table, so it is checked apart.
    EXPECT_EQ(StandardEventRating().ratingName, "standard event rating");
    // The vectors are compared whole, so an added, missing or reordered id fails as well as a
    // changed one.
    EXPECT_EQ(RatingsGlobalConfig::BannedTleIds,
              (std::vector<std::string>{"ratings.1.19993", "ratings.1.19993.fix", "ratings.1.19993.fix.fix"}));
}

}  // namespace
}  // namespace tamrows::configs
