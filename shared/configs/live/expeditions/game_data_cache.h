#pragma once

#include <memory>
#include <unordered_map>

#include "shared/profile/system.h"

namespace tamrows::configs {

class ClearableObjectData;
class ENodeExpeditionItem;

// An index the client precomputes over the loaded expeditions: which expedition item node obtains
// its item by clearing obstacles of a type. A client system, so it is rebuilt whenever the systems
// are recreated after a configuration load. Main thread.
class GameDataCache : public System<GameDataCache> {
public:
    // Fills expeditionItems from the loaded expeditions: for every expedition (load order), every
    // expedition item node of it (element order) and every item source of that node (in order), a
    // clear-obstacles-by-type source with an obstacle type maps that type to the item node; a
    // later match replaces an earlier one.
    GameDataCache();

    // Obstacle config to the expedition item node that clearing it feeds.
    std::unordered_map<const ClearableObjectData*, std::shared_ptr<ENodeExpeditionItem>> expeditionItems;
};

}  // namespace tamrows::configs
