/*
 * Registers with the serialization framework the storage types that event kinds and scoring
 * systems keep in an event's progress record. Unlike the other registration parts it takes no
 * ConfigTypes, because these types hold a player's state and not configuration.
 */
#include "shared/configs/live/events/detail/event_registration_parts.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/live/events/endless_luck_event.h"
#include "shared/configs/live/events/event_battle_pass.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/marathon_event.h"
#include "shared/configs/live/events/pinata_event.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/events/treasure_hunt_event.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/runtime/config_types.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs::detail {

// The slot in the record is reached by type: EndlessLuckGameEventData, for instance, asks
// progress.extra for an EndlessLuckProgress. A new kind with a storage type of its own therefore
// needs a line here as well as its config registration.
void RegisterEventKindStorages() {
    korv::Serialization::RegisterType<EndlessLuckProgress>();
    korv::Serialization::RegisterType<MarathonProgress>();
    korv::Serialization::RegisterType<GameEventCurrencyStorage>();
    korv::Serialization::RegisterType<GameEventShopStorage>();
    korv::Serialization::RegisterType<GameEventRandomShopStorage>();
    korv::Serialization::RegisterType<LeaderboardSystemStorage>();
    korv::Serialization::RegisterType<GameEventBattlePassSystemData>();
    korv::Serialization::RegisterType<PinataEventProgress>();
    korv::Serialization::RegisterType<TreasureHuntProgress>();
    korv::Serialization::RegisterType<UpgradeDecorProgress>();
    // This storage is a nested struct called Data, so it has to be named through its owner.
    korv::Serialization::RegisterType<TimepressingExpeditionEventData::Data>();
    // The scoring systems' storages travel in the event's record like the others.
    korv::Serialization::RegisterType<SimpleScoringSystemData>();
    korv::Serialization::RegisterType<TokenScoringSystemData>();
    korv::Serialization::RegisterType<QuestScoringSystemData>();
}

}  // namespace tamrows::configs::detail
