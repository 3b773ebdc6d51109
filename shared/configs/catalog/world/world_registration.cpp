#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/catalog/world/detail/item_sources.h"
#include "shared/configs/catalog/world/detail/world_registration_parts.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/configs/itemsmap/precomputed_items_cache.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

namespace {

constexpr const char* kLibrary = "Tamrows.Shared";

// The items cache's tables follow the item levels of a new-player experience, with one cache per
// loaded experience where no profile is current.
void InstallNewPlayerItemSources() {
    PrecomputedItemsCache::availabilitySource = [](const ItemData& item, std::int32_t level, const NewPlayerExperienceConfig* npe) {
        return item.AvailableAtLevel(level, npe);
    };
    ItemsMap::npeConfigsSource = [] { return GameData::All<NewPlayerExperienceConfig>(); };
    ItemsMap::activeNpeSource = [] {
        std::shared_ptr<NewPlayerExperienceConfig> npe;
        NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe);
        return npe;
    };
}

}  // namespace

// Scenes, the cloud grid, obstacles, entities, production, orders, the plane, the trader, the new-player experience, audio and exchange collections.
void RegisterWorldConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, kLibrary, "tamrows::configs");
    RegisterGenericValues(configs);
    RegisterScenes(configs);
    RegisterClearables(configs);
    RegisterPlayerEntities(configs);
    RegisterProduction(configs);
    RegisterOrders(configs);
    RegisterOnboarding(configs);
    RegisterAudioAndExchange(configs);
    PrecomputedItemsCache::worldSourcesSource = FillWorldItemSources;
    InstallNewPlayerItemSources();
}

}  // namespace tamrows::configs::detail
