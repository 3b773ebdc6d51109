#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

void RegisterClothing(korv::ConfigTypes& configs) {
    korv::ConfigTypeTable::Global().Add(korv::ConfigType::Of<AssetReferenceClothingRecord>(),
                                        "tamrows::configs::AssetReferenceClothing", "Tamrows.Shared", "AssetReferenceClothing");
    configs.Type<AvatarBody::Gender>("Gender", "tamrows::configs::AvatarBody::Gender");
    configs.Type<ClothingGroupType>("ClothingGroupType");
    configs.Type<CollectionItem>("CollectionItem");
    configs.Type<ClothingBase>("ClothingBase");
    configs.Type<ClothingData>("ClothingData");
    configs.Type<ClothingGroupData>("ClothingGroupData");
    configs.Type<GameItemSingleton<CharacterCustomization>>(
        "GameItemSingleton<CharacterCustomization>", "tamrows::configs::GameItemSingleton<tamrows::configs::CharacterCustomization>")
        .Abstract();
    configs.Type<CharacterCustomization>("CharacterCustomization");
    configs.Type<ClothingShopEntry>("ClothingShopEntry");
    configs.Type<ClothingShopSet>("ClothingShopSet");
    configs.Type<GameItemSingleton<ClothingShop>>("GameItemSingleton<ClothingShop>",
                                                  "tamrows::configs::GameItemSingleton<tamrows::configs::ClothingShop>")
        .Abstract();
    configs.Type<ClothingShop>("ClothingShop");
}

}  // namespace tamrows::configs::detail
