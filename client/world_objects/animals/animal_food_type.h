#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "client/kernel/delegate.h"
#include "client/kernel/timer.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {
class ItemData;
}

namespace tamrows::client {

class AnimalEntityBehaviour;
class AnimalFoodSystem;

// One food item shared by the animals that eat it: the client's simulation of which productions
// have started and finished since the server last counted them, how much of the food they use
// (shown as reserved) and when the next one ends. Animals join when spawned and leave when
// despawned. Owned by AnimalFoodSystem; main thread.
class AnimalFoodType {
public:
    // One spawned animal eating this food, as the simulation counts it.
    struct AnimalFeedInfo {
        engine::core::ObjectRef<AnimalEntityBehaviour> animal;
        // Productions finished and not yet collected.
        std::int32_t produced = 0;
        // No production runs (waiting for food, for collection or for a recharge).
        bool paused = false;
        // The end of the production in progress; Null when none.
        korv::Timestamp nextFinishTime;
    };

    // The food of `system` (which may be null: nothing is reserved or announced).
    AnimalFoodType(std::shared_ptr<configs::ItemData> item, AnimalFoodSystem* system);
    // Cancels the pending timer and the next-frame recalculation.
    ~AnimalFoodType();
    AnimalFoodType(const AnimalFoodType&) = delete;
    AnimalFoodType& operator=(const AnimalFoodType&) = delete;

    // Appends an entry for the animal and schedules one recalculation for the next frame however
    // often it is asked within this frame; answers the new entry.
    std::shared_ptr<AnimalFeedInfo> Add(AnimalEntityBehaviour& animal);
    // Removes the entry; no recalculation.
    void Remove(const std::shared_ptr<AnimalFeedInfo>& info);
    // Shares the food held now among the animals' production slots (earliest slot first, equal
    // times by lower scene id), counts the finished ones, reserves the food they use, asks the
    // server to restart the animals that were paused and now got food (not awaited), arms the
    // timer at the next production end and tells the system.
    void Recalculate();
    // Whether an inventory count differing from the last recalculation's: then Recalculate.
    void InventoryChanged();
    // The system went away: nothing is reported to it any more.
    void Detach() { system_ = nullptr; }

    // (start, entry) order: start time ascending, equal times by the animal's scene id ascending.
    static bool StartOrderSortComparer(const std::pair<korv::Timestamp, AnimalFeedInfo*>& a,
                                       const std::pair<korv::Timestamp, AnimalFeedInfo*>& b);

    std::shared_ptr<configs::ItemData> item;
    std::vector<std::shared_ptr<AnimalFeedInfo>> animals;
    // The inventory count at the last recalculation (-1 before the first).
    std::int32_t foodCount = -1;
    // The food shown as already used: the uncollected products plus the productions that got food.
    std::int32_t foodReserved = 0;
    // Runs Recalculate at the next production end.
    Timer nextAnimalProductionEvent;

private:
    AnimalFoodSystem* system_;
    const Action recalculate_;
};

}  // namespace tamrows::client
