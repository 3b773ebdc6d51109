/*
 * Enters the scoring systems, the leaderboard tier configuration, the timed event chain, the drop
 * table and the purchase data in the config type registry. RegisterScoring runs first and
 * RegisterChainAndDrops straight after it, both before the event kinds are registered. The
 * storages that the scoring systems write into an event's record are registered apart from these,
 * by RegisterEventKindStorages.
 */
#include "shared/configs/live/events/detail/event_registration_parts.h"

#include "shared/configs/live/events/event_drop_table.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/event_purchase.h"
#include "shared/configs/live/events/leaderboard_tier_configuration.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/runtime/config_types.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs::detail {

// The abstract GameEventScoringSystem goes in before the concrete systems, and
// GameEventTieredScoringSystem, abstract as well, before the ones listed after it. Keep a new
// system below the base it derives from.
void RegisterScoring(korv::ConfigTypes& configs) {
    configs.Type<ScoringSystemType>("ScoringSystemType");
    configs.Type<GameEventScoreAward>("GameEventScoreAward");
    // Besides being abstract, this entry is given static localization keys through a pass built
    // from the address of KeyClass. Renaming or removing that member breaks this line at compile
    // time, unlike the text names, which the compiler does not check.
    configs.Type<GameEventScoringSystem>("GameEventScoringSystem")
        .Abstract()
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&GameEventScoringSystem::KeyClass));
    configs.Type<GameEventSimpleScoringSystem>("GameEventSimpleScoringSystem");
    configs.Type<GameEventTieredScoringSystem>("GameEventTieredScoringSystem")
        .Abstract();
    configs.Type<GameEventTokenScoringSystem>("GameEventTokenScoringSystem");
    configs.Type<GameEventCustomScoringSystem>("GameEventCustomScoringSystem");
    configs.Type<GameEventQuestScoringSystem>("GameEventQuestScoringSystem");
    // GameEventTask and ExtraRewards are declared inside the quest system, so each names its owner
    // twice: as text in the full name and as a C++ type in NestedIn.
    configs.Type<GameEventQuestScoringSystem::GameEventTask>("GameEventTask",
                                                             "tamrows::configs::GameEventQuestScoringSystem::GameEventTask")
        .NestedIn<GameEventQuestScoringSystem>();
    configs.Type<GameEventQuestScoringSystem::ExtraRewards>("ExtraRewards",
                                                            "tamrows::configs::GameEventQuestScoringSystem::ExtraRewards")
        .NestedIn<GameEventQuestScoringSystem>();
    configs.Type<LeaderboardTierConfiguration>("LeaderboardTierConfiguration");
    // Registered after LeaderboardTierConfiguration and the plain scoring systems.
    configs.Type<GameEventScoringSystemWithLeaderboards>("GameEventScoringSystemWithLeaderboards");
}

// Registers the event chain with its three nested records, then the drop table and the purchase
// data.
void RegisterChainAndDrops(korv::ConfigTypes& configs) {
    // The singleton base takes TimepressingEventChain as its own argument, so it can be registered
    // first: the template needs the C++ type, not its registry entry.
    configs
        .Type<GameItemSingleton<TimepressingEventChain>>(
            "GameItemSingleton<TimepressingEventChain>", "tamrows::configs::GameItemSingleton<tamrows::configs::TimepressingEventChain>")
        .Abstract();
    configs.Type<TimepressingEventChain>("TimepressingEventChain");
    configs.Type<TimepressingEventChain::ChainItem>("ChainItem", "tamrows::configs::TimepressingEventChain::ChainItem")
        .NestedIn<TimepressingEventChain>();
    configs.Type<TimepressingEventChain::EventChain>("EventChain", "tamrows::configs::TimepressingEventChain::EventChain")
        .NestedIn<TimepressingEventChain>();
    configs.Type<TimepressingEventChain::ReplaceEvent>("ReplaceEvent", "tamrows::configs::TimepressingEventChain::ReplaceEvent")
        .NestedIn<TimepressingEventChain>();

    // The registered name uses "Int32" where C++ has std::int32_t, in the short and the full form
    // alike. The endless luck event's blackMarkChance table is made of this type.
    configs.Type<Dependency<std::int32_t>>("Dependency<Int32>", "tamrows::Dependency<Int32>");
    configs.Type<GameEventDropTable>("GameEventDropTable");
    configs.Type<GameEventPurchaseData>("GameEventPurchaseData");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventCustomScoringSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventDropTable)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventPurchaseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventQuestScoringSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventQuestScoringSystem::ExtraRewards)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventQuestScoringSystem::GameEventTask)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventScoreAward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventScoringSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventScoringSystemWithLeaderboards)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventSimpleScoringSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventTieredScoringSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventTokenScoringSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::TimepressingEventChain>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LeaderboardTierConfiguration)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ScoringSystemType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TimepressingEventChain)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TimepressingEventChain::ChainItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TimepressingEventChain::EventChain)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TimepressingEventChain::ReplaceEvent)
