/*
 * Registers the clothing config types and installs the function that sorts loaded clothing configs
 * into lists by slot. Registration and sorting happen at different times: RegisterClothing only
 * stores ClothesByType in PrecomputedItemsCache, and the configs are read from GameData when that
 * stored function is called.
 */
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/itemsmap/precomputed_items_cache.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

namespace {

// Every loaded clothing config in the list of its slot: at the front when it has no visual, else at
// the end (so of several without a visual the one met later comes first).
void ClothesByType(PrecomputedItemsCache::ClothesSlots& slots) {
    // Adds to whatever the lists already hold and clears nothing, so a second run over the same
    // slots would enter each config again.
    for (const auto& clothing : GameData::All<ClothingData>()) {
        // The cast through a 32-bit unsigned value turns a negative type into a huge index, for
        // example -1 into 4294967295, so the one upper-bound check below covers both ends.
        const auto slot = static_cast<std::size_t>(static_cast<std::uint32_t>(clothing->clothingType));
        if (slot >= slots.size()) continue;
        auto& list = slots[slot];
        if (clothing->visual.IsSet()) {
            list.push_back(clothing);
        } else {
            // With A and C having a visual and B and D none, loading A, B, C, D gives A, then B A,
            // then B A C, and finally D B A C.
            list.insert(list.begin(), clothing);
        }
    }
}

}  // namespace

void RegisterClothing(korv::ConfigTypes& configs) {
    // Goes straight to the global table instead of through configs, under a name without the
    // "Record" ending of the C++ type.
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
    // Assigns rather than adds, so a later assignment to this source would replace the function.
    // ClothesByType is local to this source and is reached from elsewhere through this pointer.
    PrecomputedItemsCache::clothesByTypeSource = ClothesByType;
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AssetReferenceClothingRecord)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AvatarBody::Gender)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CharacterCustomization)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ClothingBase)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ClothingData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ClothingGroupData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ClothingGroupType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ClothingShop)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ClothingShopEntry)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ClothingShopSet)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CollectionItem)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::CharacterCustomization>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::ClothingShop>)
