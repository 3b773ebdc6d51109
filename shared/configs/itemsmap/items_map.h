#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "shared/configs/itemsmap/precomputed_items_cache.h"
#include "shared/profile/system.h"

namespace tamrows::configs {

class NewPlayerExperienceConfig;

// The system that owns the precomputed items caches, rebuilt at every initialisation; rules reach
// it through Instance() and Current(). Main thread (client) or the rules' thread (server).
class ItemsMap : public System<ItemsMap> {
public:
    // The highest player level the tables cover. By default the highest level any item config
    // names (its level or its maximum level); the global configs' maximum level replaces it.
    static inline std::function<std::int32_t()> maxLevelSource;
    // The loaded new-player experiences in config order, and the current profile's experience in
    // effect (null for none). The experience configs sit above this map and install both at
    // registration; while unset there are no per-experience caches and no experience is in effect.
    static inline std::function<std::vector<std::shared_ptr<NewPlayerExperienceConfig>>()> npeConfigsSource;
    static inline std::function<std::shared_ptr<NewPlayerExperienceConfig>()> activeNpeSource;

    // Builds the caches for the loaded configs, then completes the system's initialisation. With a
    // current profile (the client after login) one cache for that profile's experience in effect;
    // otherwise (a process serving many players) a cache for no experience and one per experience.
    void Init() override;
    // The cache in force: the per-experience cache of the current profile's experience in effect
    // when such caches are built and it has one, else the default cache. Builds first when Init
    // has not run.
    const PrecomputedItemsCache& Current();

    std::shared_ptr<PrecomputedItemsCache> defaultCache;
    // One cache per loaded experience, keyed by the config; empty when only the default is built.
    std::map<const NewPlayerExperienceConfig*, std::shared_ptr<PrecomputedItemsCache>> npeCache;

    // The covered levels: maxLevelSource when set, else the default above.
    static std::int32_t MaxLevel();
};

}  // namespace tamrows::configs
