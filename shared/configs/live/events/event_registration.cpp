#include "shared/configs/catalog/core/detail/area_registration.h"
#include "shared/configs/live/events/endless_luck_event.h"
#include "shared/configs/live/events/event_battle_pass.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/event_drop_table.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/event_purchase.h"
#include "shared/configs/live/events/event_schedulers.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/leaderboard_tier_configuration.h"
#include "shared/configs/live/events/marathon_event.h"
#include "shared/configs/live/events/pinata_event.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/events/treasure_hunt_event.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

namespace {

void RegisterRatings(korv::ConfigTypes& configs) {
    configs.Type<Dependency<std::vector<ItemStack>>>("Dependency<ItemStack[]>",
                                                     "tamrows::Dependency<tamrows::configs::ItemStack[]>");
    configs.Type<RatingsTierConfig>("RatingsTierConfig", "tamrows::configs::RatingsTierConfig");
    configs.Type<RatingsConfig>("RatingsConfig", "tamrows::configs::RatingsConfig");
    configs.Type<Rating>("Rating", "tamrows::configs::Rating").Abstract();
    configs.Type<CalendarRating>("CalendarRating", "tamrows::configs::CalendarRating");
    configs.Type<EventRating>("EventRating", "tamrows::configs::EventRating");
    configs.Type<StandardEventRating>("StandardEventRating", "tamrows::configs::StandardEventRating");
    configs.Type<GameItemContainer<Rating>>("GameItemContainer<Rating>",
                                            "tamrows::configs::GameItemContainer<tamrows::configs::Rating>")
        .Abstract();
    configs
        .Type<GameItemContainerSingleton<RatingsGlobalConfig, Rating>>(
            "GameItemContainerSingleton<RatingsGlobalConfig, Rating>",
            "tamrows::configs::GameItemContainerSingleton<tamrows::configs::RatingsGlobalConfig, tamrows::configs::Rating>")
        .Abstract();
    configs.Type<RatingsGlobalConfig>("RatingsGlobalConfig", "tamrows::configs::RatingsGlobalConfig");
}

void RegisterEventDefinition(korv::ConfigTypes& configs) {
    configs.Type<GameEventComponent>("GameEventComponent", "tamrows::configs::GameEventComponent").Abstract();
    configs.Type<GameEventOfferStartup>("GameEventOfferStartup", "tamrows::configs::GameEventOfferStartup");
    configs
        .Type<GameItemContainer<GameEventComponent>>(
            "GameItemContainer<GameEventComponent>", "tamrows::configs::GameItemContainer<tamrows::configs::GameEventComponent>")
        .Abstract();
    configs
        .Type<ComponentContainer<GameEventComponent>>(
            "ComponentContainer<GameEventComponent>", "tamrows::configs::ComponentContainer<tamrows::configs::GameEventComponent>")
        .Abstract();
    configs.Type<GameEventData>("GameEventData", "tamrows::configs::GameEventData");
}

void RegisterStartups(korv::ConfigTypes& configs) {
    configs.Type<GameEventStartup>("GameEventStartup", "tamrows::configs::GameEventStartup").Abstract();
    configs.Type<ExpeditionStartupExtraSettings>("ExpeditionStartupExtraSettings",
                                                 "tamrows::configs::ExpeditionStartupExtraSettings");
    configs.Type<CalendarGameEventStartup>("CalendarGameEventStartup", "tamrows::configs::CalendarGameEventStartup");
    configs.Type<PeriodicGameEventStartup>("PeriodicGameEventStartup", "tamrows::configs::PeriodicGameEventStartup");
    configs.Type<ChainGameEventStartup>("ChainGameEventStartup", "tamrows::configs::ChainGameEventStartup");
    configs.Type<BuiltinGameEventStartup>("BuiltinGameEventStartup", "tamrows::configs::BuiltinGameEventStartup");
    configs.Type<AdminGameEventStartup>("AdminGameEventStartup", "tamrows::configs::AdminGameEventStartup");
    configs.Type<ParallelGameEventStartup>("ParallelGameEventStartup", "tamrows::configs::ParallelGameEventStartup");

    configs.Type<PeriodicGameEventScheduler>("PeriodicGameEventScheduler", "tamrows::configs::PeriodicGameEventScheduler")
        .Abstract();
    configs.Type<LoopGameEventScheduler>("LoopGameEventScheduler", "tamrows::configs::LoopGameEventScheduler");
    configs.Type<LoopGameEventScheduler::ScheduledStart>("ScheduledStart", "tamrows::configs::LoopGameEventScheduler::ScheduledStart")
        .NestedIn<LoopGameEventScheduler>();
}

void RegisterScoring(korv::ConfigTypes& configs) {
    configs.Type<ScoringSystemType>("ScoringSystemType", "tamrows::configs::ScoringSystemType");
    configs.Type<GameEventScoreAward>("GameEventScoreAward", "tamrows::configs::GameEventScoreAward");
    configs.Type<GameEventScoringSystem>("GameEventScoringSystem", "tamrows::configs::GameEventScoringSystem").Abstract();
    configs.Type<GameEventSimpleScoringSystem>("GameEventSimpleScoringSystem", "tamrows::configs::GameEventSimpleScoringSystem");
    configs.Type<GameEventTieredScoringSystem>("GameEventTieredScoringSystem", "tamrows::configs::GameEventTieredScoringSystem")
        .Abstract();
    configs.Type<GameEventTokenScoringSystem>("GameEventTokenScoringSystem", "tamrows::configs::GameEventTokenScoringSystem");
    configs.Type<GameEventCustomScoringSystem>("GameEventCustomScoringSystem", "tamrows::configs::GameEventCustomScoringSystem");
    configs.Type<GameEventQuestScoringSystem>("GameEventQuestScoringSystem", "tamrows::configs::GameEventQuestScoringSystem");
    configs.Type<GameEventQuestScoringSystem::GameEventTask>("GameEventTask",
                                                             "tamrows::configs::GameEventQuestScoringSystem::GameEventTask")
        .NestedIn<GameEventQuestScoringSystem>();
    configs.Type<GameEventQuestScoringSystem::ExtraRewards>("ExtraRewards",
                                                            "tamrows::configs::GameEventQuestScoringSystem::ExtraRewards")
        .NestedIn<GameEventQuestScoringSystem>();
    configs.Type<LeaderboardTierConfiguration>("LeaderboardTierConfiguration", "tamrows::configs::LeaderboardTierConfiguration");
    configs.Type<GameEventScoringSystemWithLeaderboards>("GameEventScoringSystemWithLeaderboards",
                                                         "tamrows::configs::GameEventScoringSystemWithLeaderboards");
}

void RegisterChainAndDrops(korv::ConfigTypes& configs) {
    configs
        .Type<GameItemSingleton<TimepressingEventChain>>(
            "GameItemSingleton<TimepressingEventChain>", "tamrows::configs::GameItemSingleton<tamrows::configs::TimepressingEventChain>")
        .Abstract();
    configs.Type<TimepressingEventChain>("TimepressingEventChain", "tamrows::configs::TimepressingEventChain");
    configs.Type<TimepressingEventChain::ChainItem>("ChainItem", "tamrows::configs::TimepressingEventChain::ChainItem")
        .NestedIn<TimepressingEventChain>();
    configs.Type<TimepressingEventChain::EventChain>("EventChain", "tamrows::configs::TimepressingEventChain::EventChain")
        .NestedIn<TimepressingEventChain>();
    configs.Type<TimepressingEventChain::ReplaceEvent>("ReplaceEvent", "tamrows::configs::TimepressingEventChain::ReplaceEvent")
        .NestedIn<TimepressingEventChain>();

    configs.Type<Dependency<std::int32_t>>("Dependency<Int32>", "tamrows::Dependency<Int32>");
    configs.Type<GameEventDropTable>("GameEventDropTable", "tamrows::configs::GameEventDropTable");
    configs.Type<GameEventPurchaseData>("GameEventPurchaseData", "tamrows::configs::GameEventPurchaseData");
}

void RegisterEventKinds(korv::ConfigTypes& configs) {
    configs.Type<Dependency<std::vector<WeightedItem<ItemStack>>>>(
        "Dependency<WeightedItem<ItemStack>[]>",
        "tamrows::Dependency<tamrows::configs::WeightedItem<tamrows::configs::ItemStack>[]>");
    configs.Type<EndlessLuckGameEventData>("EndlessLuckGameEventData", "tamrows::configs::EndlessLuckGameEventData");

    configs.Type<MarathonQuestConfig>("MarathonQuestConfig", "tamrows::configs::MarathonQuestConfig");
    configs.Type<MarathonQuestPool>("MarathonQuestPool", "tamrows::configs::MarathonQuestPool");
    configs.Type<MarathonGameEventData>("MarathonGameEventData", "tamrows::configs::MarathonGameEventData");

    configs.Type<PinataObstacleStage>("PinataObstacleStage", "tamrows::configs::PinataObstacleStage");
    configs.Type<PinataObstacleConfig>("PinataObstacleConfig", "tamrows::configs::PinataObstacleConfig");
    configs.Type<PinataUiObject>("PinataUiObject", "tamrows::configs::PinataUiObject");
    configs.Type<PinataGameEventData>("PinataGameEventData", "tamrows::configs::PinataGameEventData");

    using Hunt = TreasureHuntGameEventData;
    configs.Type<Hunt>("TreasureHuntGameEventData", "tamrows::configs::TreasureHuntGameEventData");
    configs.Type<Hunt::FieldInfo>("FieldInfo", "tamrows::configs::TreasureHuntGameEventData::FieldInfo").NestedIn<Hunt>();
    configs.Type<Hunt::RewardPool>("RewardPool", "tamrows::configs::TreasureHuntGameEventData::RewardPool").NestedIn<Hunt>();
    configs.Type<Hunt::RewardPoolItem>("RewardPoolItem", "tamrows::configs::TreasureHuntGameEventData::RewardPoolItem")
        .NestedIn<Hunt>();
}

void RegisterEventEconomy(korv::ConfigTypes& configs) {
    configs.Type<GameEventBattlePassStep>("GameEventBattlePassStep", "tamrows::configs::GameEventBattlePassStep");
    configs.Type<GameEventBattlePassSystem>("GameEventBattlePassSystem", "tamrows::configs::GameEventBattlePassSystem");

    configs.Type<EventCurrencyType>("EventCurrencyType", "tamrows::configs::EventCurrencyType");
    configs.Type<GameEventCurrencySystem>("GameEventCurrencySystem", "tamrows::configs::GameEventCurrencySystem");
    configs.Type<GameEventExchangeSystem>("GameEventExchangeSystem", "tamrows::configs::GameEventExchangeSystem");
    configs.Type<GameEventExchangeSystem::ExchangeItem>("ExchangeItem", "tamrows::configs::GameEventExchangeSystem::ExchangeItem")
        .NestedIn<GameEventExchangeSystem>();
    configs.Type<GameEventItemRewardSystem>("GameEventItemRewardSystem", "tamrows::configs::GameEventItemRewardSystem");

    configs.Type<GameEventShopSystem>("GameEventShopSystem", "tamrows::configs::GameEventShopSystem");
    configs.Type<GameEventShopSystem::Shop>("Shop", "tamrows::configs::GameEventShopSystem::Shop").NestedIn<GameEventShopSystem>();
    configs.Type<GameEventShopSystem::ShopItem>("ShopItem", "tamrows::configs::GameEventShopSystem::ShopItem")
        .NestedIn<GameEventShopSystem>();
    configs.Type<GameEventRandomShopEntry>("GameEventRandomShopEntry", "tamrows::configs::GameEventRandomShopEntry");
    configs.Type<GameEventRandomShopPool>("GameEventRandomShopPool", "tamrows::configs::GameEventRandomShopPool");
    configs.Type<GameEventRandomShopSystem>("GameEventRandomShopSystem", "tamrows::configs::GameEventRandomShopSystem");
}

}  // namespace

// Ratings, game events, their start-ups, schedulers, scoring, kinds and event economy. Bases are
// declared before the classes deriving from them.
void RegisterEventConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared");
    RegisterEventDefinition(configs);
    RegisterStartups(configs);
    RegisterRatings(configs);
    RegisterScoring(configs);
    RegisterChainAndDrops(configs);
    RegisterEventKinds(configs);
    RegisterEventEconomy(configs);
}

}  // namespace tamrows::configs::detail
