/*
 * Registers the entities and decorations that belong to a player, along with their shop settings
 * and the new-player progression, and makes their type descriptions. One of the headers comes from
 * the live expeditions area, so this step reaches beyond the world folder. General classes stand
 * before the more specific ones, and a class nested in another follows its owner directly. As in
 * the other registration steps, a Type call and a line in the closing list belong together.
 */
#include "shared/configs/catalog/world/detail/world_registration_parts.h"

#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

void RegisterPlayerEntities(korv::ConfigTypes& configs) {
    configs.Type<NewPlayerExperienceProgression>("NewPlayerExperienceProgression");
    configs.Type<PlayerEntityShopInstanceData>("PlayerEntityShopInstanceData");
    configs.Type<PlayerEntityShopConfig>("PlayerEntityShopConfig");
    configs.Type<PlayerEntityData>("PlayerEntityData");
    configs.Type<PlayerNonPersistentEntityData>("PlayerNonPersistentEntityData");
    configs.Type<PlayerDecorData>("PlayerDecorData");
    configs.Type<BoostedDecorData>("BoostedDecorData");
    configs.Type<BattlePassDecorData>("BattlePassDecorData");
    // The spelling BattlePasseSkinData is the class's real name. The strings repeat it as it
    // stands, so a change to one has to be made in the class, both strings and the closing list.
    configs.Type<BattlePassDecorData::BattlePasseSkinData>("BattlePasseSkinData",
                                                           "tamrows::configs::BattlePassDecorData::BattlePasseSkinData")
        .NestedIn<BattlePassDecorData>();
    configs.Type<UpgradeDecorData>("UpgradeDecorData");
    // StateData is a common word, so only the full name and the NestedIn link show that it is the
    // one in UpgradeDecorData.
    configs.Type<UpgradeDecorData::StateData>("StateData", "tamrows::configs::UpgradeDecorData::StateData")
        .NestedIn<UpgradeDecorData>();
    configs.Type<PileOfGiftsData>("PileOfGiftsData");
    configs.Type<TileableData>("TileableData");
    // The generic form gets its own abstract registration and its own description, separate from
    // PlayerMapFoxData, which follows it.
    configs.Type<GameItemSingleton<PlayerMapFoxData>>("GameItemSingleton<PlayerMapFoxData>",
                                                      "tamrows::configs::GameItemSingleton<tamrows::configs::PlayerMapFoxData>")
        .Abstract();
    configs.Type<PlayerMapFoxData>("PlayerMapFoxData");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassDecorData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BattlePassDecorData::BattlePasseSkinData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BoostedDecorData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::PlayerMapFoxData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NewPlayerExperienceProgression)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PileOfGiftsData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerDecorData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerEntityData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerEntityShopConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerEntityShopInstanceData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerMapFoxData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayerNonPersistentEntityData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TileableData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpgradeDecorData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpgradeDecorData::StateData)
