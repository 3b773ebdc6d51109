/*
 * Enters the concrete event kinds and the event economy systems in the config type registry.
 * RegisterEventKinds covers the endless luck, marathon, pinata and treasure hunt events with the
 * config records that belong to them. RegisterEventEconomy covers the battle pass, currency,
 * exchange, item reward and shop systems. Both run after the definition, rating and scoring parts,
 * so shared bases are already registered. The state these kinds keep per run is not described here
 * but in RegisterEventKindStorages.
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
#include "shared/configs/live/events/treasure_hunt_event.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/runtime/config_types.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs::detail {

// Helper records are registered ahead of the event class they are grouped with, while nested
// classes follow their owner. A new kind should keep to the same pattern.
void RegisterEventKinds(korv::ConfigTypes& configs) {
    // This is the element type of the endless luck rewardPool: a list of weighted stacks looked up
    // by move. In the registered names the std::vector is written as "[]" after its element, so
    // the vector of WeightedItem<ItemStack> reads "WeightedItem<ItemStack>[]".
    configs.Type<Dependency<std::vector<WeightedItem<ItemStack>>>>(
        "Dependency<WeightedItem<ItemStack>[]>",
        "tamrows::Dependency<tamrows::configs::WeightedItem<tamrows::configs::ItemStack>[]>");
    // The element type of its blackMarkChance table, Dependency<std::int32_t>, is registered by
    // RegisterChainAndDrops, which runs before this function.
    configs.Type<EndlessLuckGameEventData>("EndlessLuckGameEventData");

    configs.Type<MarathonQuestConfig>("MarathonQuestConfig");
    configs.Type<MarathonQuestPool>("MarathonQuestPool");
    configs.Type<MarathonGameEventData>("MarathonGameEventData");

    // The obstacle stage goes in before the obstacle config, and both before the event data.
    configs.Type<PinataObstacleStage>("PinataObstacleStage");
    configs.Type<PinataObstacleConfig>("PinataObstacleConfig");
    configs.Type<PinataUiObject>("PinataUiObject");
    configs.Type<PinataGameEventData>("PinataGameEventData");

    using Hunt = TreasureHuntGameEventData;
    // The alias shortens only the C++ side. The registered strings still spell out
    // TreasureHuntGameEventData in full.
    configs.Type<Hunt>("TreasureHuntGameEventData");
    // FieldInfo, RewardPool and RewardPoolItem are general words, and the short name does not tell
    // whose they are. The full name and NestedIn supply the owner.
    configs.Type<Hunt::FieldInfo>("FieldInfo", "tamrows::configs::TreasureHuntGameEventData::FieldInfo").NestedIn<Hunt>();
    configs.Type<Hunt::RewardPool>("RewardPool", "tamrows::configs::TreasureHuntGameEventData::RewardPool").NestedIn<Hunt>();
    configs.Type<Hunt::RewardPoolItem>("RewardPoolItem", "tamrows::configs::TreasureHuntGameEventData::RewardPoolItem")
        .NestedIn<Hunt>();
}

// The systems are registered one group at a time, and the groups can be read separately. Records
// at namespace scope precede their system; records declared inside a system come after it with
// NestedIn.
void RegisterEventEconomy(korv::ConfigTypes& configs) {
    configs.Type<GameEventBattlePassStep>("GameEventBattlePassStep");
    configs.Type<GameEventBattlePassSystem>("GameEventBattlePassSystem");

    configs.Type<EventCurrencyType>("EventCurrencyType");
    configs.Type<GameEventCurrencySystem>("GameEventCurrencySystem");
    configs.Type<GameEventExchangeSystem>("GameEventExchangeSystem");
    // ExchangeItem is declared inside the exchange system, so it needs the two-name form; a class
    // at namespace scope, such as EventCurrencyType, passes a single name.
    configs.Type<GameEventExchangeSystem::ExchangeItem>("ExchangeItem", "tamrows::configs::GameEventExchangeSystem::ExchangeItem")
        .NestedIn<GameEventExchangeSystem>();
    configs.Type<GameEventItemRewardSystem>("GameEventItemRewardSystem");

    configs.Type<GameEventShopSystem>("GameEventShopSystem");
    configs.Type<GameEventShopSystem::Shop>("Shop", "tamrows::configs::GameEventShopSystem::Shop").NestedIn<GameEventShopSystem>();
    configs.Type<GameEventShopSystem::ShopItem>("ShopItem", "tamrows::configs::GameEventShopSystem::ShopItem")
        .NestedIn<GameEventShopSystem>();
    // The random shop's entry and pool are classes at namespace scope, unlike Shop and ShopItem
    // above, so they take one name and no NestedIn.
    configs.Type<GameEventRandomShopEntry>("GameEventRandomShopEntry");
    configs.Type<GameEventRandomShopPool>("GameEventRandomShopPool");
    configs.Type<GameEventRandomShopSystem>("GameEventRandomShopSystem");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EndlessLuckGameEventData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EventCurrencyType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventBattlePassStep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventBattlePassSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventCurrencySystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventExchangeSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventExchangeSystem::ExchangeItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventItemRewardSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventRandomShopEntry)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventRandomShopPool)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventRandomShopSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventShopSystem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventShopSystem::Shop)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventShopSystem::ShopItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MarathonGameEventData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MarathonQuestConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MarathonQuestPool)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PinataGameEventData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PinataObstacleConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PinataObstacleStage)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PinataUiObject)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TreasureHuntGameEventData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TreasureHuntGameEventData::FieldInfo)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TreasureHuntGameEventData::RewardPool)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TreasureHuntGameEventData::RewardPoolItem)
