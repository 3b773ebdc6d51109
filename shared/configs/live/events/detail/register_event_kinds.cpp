#include "shared/configs/live/events/detail/event_registration_parts.h"

#include "shared/configs/live/events/endless_luck_event.h"
#include "shared/configs/live/events/event_battle_pass.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/marathon_event.h"
#include "shared/configs/live/events/pinata_event.h"
#include "shared/configs/live/events/treasure_hunt_event.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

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

}  // namespace tamrows::configs::detail
