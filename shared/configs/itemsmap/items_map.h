#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "shared/configs/itemsmap/precomputed_items_cache.h"
#include "shared/profile/system.h"

namespace tamrows::configs {

// The system that owns the precomputed items cache, rebuilt at every initialisation; rules reach
// it through Instance() and Current(). Main thread (client) or the rules' thread (server).
class ItemsMap : public System<ItemsMap> {
public:
    // The highest player level the tables cover. By default the highest level any item config
    // names (its level or its maximum level); the global configs' maximum level replaces it.
    static inline std::function<std::int32_t()> maxLevelSource;

    // Builds the cache for the loaded configs, then completes the system's initialisation.
    void Init() override;
    // The cache in force; built first when Init has not run.
    const PrecomputedItemsCache& Current();

    std::shared_ptr<PrecomputedItemsCache> defaultCache;

    // The covered levels: maxLevelSource when set, else the default above.
    static std::int32_t MaxLevel();
};

}  // namespace tamrows::configs
