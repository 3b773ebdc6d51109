/*
 * Simulates on the client how animals sharing one food use it up between server updates.
 * Recalculate does the work: it gathers production slots from the server's start times, gives the
 * available food to the earliest, and derives finished products, paused animals, reserved food and
 * the next wake-up time. It runs on the frame after an animal joins, when the inventory count
 * differs, and at the next production end. Results go to the entities' view states, to the server
 * as a restart request and to the owning system.
 */
#include "client/world_objects/animals/animal_food_type.h"

#include <algorithm>
#include <exception>
#include <string>

#include "client/kernel/frame_schedule.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/animals/animal_entity_behaviour.h"
#include "client/world_objects/animals/animal_food_system.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/animals.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// The restart is not awaited by the simulation: a refusal is only logged (Eat), and the next
// recalculation after a module change reads the server's start times again.
korv::Task<void> SendRestart(std::shared_ptr<modules::Animals::RestartAnimals> request) { co_await *request; }

}  // namespace

AnimalFoodType::AnimalFoodType(std::shared_ptr<configs::ItemData> food, AnimalFoodSystem* system)
    : item(std::move(food)),
      nextAnimalProductionEvent(Action::Of<&AnimalFoodType::Recalculate>(this)),
      system_(system),
      recalculate_(Action::Of<&AnimalFoodType::Recalculate>(this)) {}

AnimalFoodType::~AnimalFoodType() {
    // Without a scheduler (gone at teardown) nothing is scheduled any more.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->UnscheduleAllOf(this);
}

std::shared_ptr<AnimalFoodType::AnimalFeedInfo> AnimalFoodType::Add(AnimalEntityBehaviour& animal) {
    auto info = std::make_shared<AnimalFeedInfo>();
    info->animal = &animal;
    animals.push_back(info);
    FrameSchedule::Get().ScheduleNextFrameUnique(recalculate_);
    return info;
}

void AnimalFoodType::Remove(const std::shared_ptr<AnimalFeedInfo>& info) {
    const auto found = std::find(animals.begin(), animals.end(), info);
    if (found != animals.end()) animals.erase(found);
}

void AnimalFoodType::InventoryChanged() {
    // foodCount starts at -1, so even an inventory count of 0 differs the first time and triggers
    // a recalculation.
    if (item && foodCount != item->inventoryCount()) Recalculate();
}

bool AnimalFoodType::StartOrderSortComparer(const std::pair<korv::Timestamp, AnimalFeedInfo*>& a,
                                            const std::pair<korv::Timestamp, AnimalFeedInfo*>& b) {
    if (a.first != b.first) return a.first < b.first;
    const AnimalEntityBehaviour* x = a.second->animal.Get();
    const AnimalEntityBehaviour* y = b.second->animal.Get();
    // A missing animal sorts as id 0, which keeps the comparison defined for entries without one.
    const auto idOf = [](const AnimalEntityBehaviour* animal) {
        return animal != nullptr ? static_cast<std::int64_t>(static_cast<std::int32_t>(animal->id())) : 0;
    };
    return idOf(x) < idOf(y);
}

void AnimalFoodType::Recalculate() {
    // An entry whose animal was destroyed without a despawn has nothing left to count.
    std::erase_if(animals, [](const std::shared_ptr<AnimalFeedInfo>& info) { return info->animal.Get() == nullptr; });

    std::int32_t uncollected = 0;
    for (const auto& info : animals) uncollected += info->produced;
    foodCount = item ? item->inventoryCount() : 0;
    const korv::Timestamp now = korv::Timestamp::Now();
    korv::Timestamp next = korv::Timestamp::Never;
    // Finished but uncollected products have used food that the inventory count still includes.
    // With 5 held and 2 uncollected, 3 remain for new slots.
    const std::int32_t available = foodCount - uncollected;

    std::vector<std::pair<korv::Timestamp, AnimalFeedInfo*>> slots;
    for (const auto& info : animals) {
        info->nextFinishTime = korv::Timestamp::Null;
        const AnimalEntityBehaviour& animal = *info->animal.Get();
        const configs::AnimalData* data = animal.animalData().get();
        const modules::AnimalEntity* host = animal.host();
        if (data == nullptr || host == nullptr) continue;
        // Neither the queue length nor the remaining charges may be exceeded; an animal without
        // charges gets no slot and ends up paused.
        const std::int32_t limit = std::min(data->queueCount, host->chargesLeft());
        if (info->produced >= limit) continue;
        // A paused animal asks for a single slot beginning now, not at the server's start time, so
        // the time spent waiting does not count as production.
        if (info->paused) {
            slots.emplace_back(now, info.get());
            continue;
        }
        // Starting at `produced` keeps finished productions from being counted twice. With a
        // duration of 100 s, a start 250 s ago, nothing produced and a limit of at least 4, slots
        // begin 250, 150 and 50 s ago; the fourth would begin in 50 s and ends the loop.
        for (std::int32_t i = info->produced; i < limit; ++i) {
            const korv::Timestamp start = host->start + data->recipeDuration * i;
            if (start > now) break;
            slots.emplace_back(start, info.get());
        }
    }
    std::stable_sort(slots.begin(), slots.end(), &AnimalFoodType::StartOrderSortComparer);
    // `available` can be zero or negative, so this test must come before the cast to an unsigned
    // size below.
    if (available < 1) {
        slots.clear();
    } else if (slots.size() > static_cast<std::size_t>(available)) {
        slots.resize(static_cast<std::size_t>(available));
    }
    // This equals the uncollected products plus the slots that got food: 5 held, 1 uncollected and
    // 3 slots give 5 - 4 + 3 = 4.
    foodReserved = foodCount - available + static_cast<std::int32_t>(slots.size());

    for (const auto& [start, info] : slots) {
        const korv::Timestamp end = start + info->animal.Get()->animalData()->recipeDuration;
        if (end <= now) {
            ++info->produced;
        } else {
            // Slots are in start order, so the first unfinished one of an animal is its earliest
            // end; later ones must not replace it.
            if (info->nextFinishTime.IsNull()) info->nextFinishTime = end;
            next = std::min(next, end);
        }
    }

    auto restart = std::make_shared<modules::Animals::RestartAnimals>();
    bool restarted = false;
    // A state update must not see the list change under it.
    const std::vector<std::shared_ptr<AnimalFeedInfo>> entries = animals;
    for (const auto& info : entries) {
        AnimalEntityBehaviour& animal = *info->animal.Get();
        // Every animal paused until now puts its product count in the request, but the request is
        // sent only if at least one of them has a production running again.
        if (info->paused) {
            restart->counts.Set(animal.id(), info->produced);
            if (!info->nextFinishTime.IsNull()) restarted = true;
        }
        // Overwritten only after the check above, which needs the previous value to recognise a
        // restart.
        info->paused = info->nextFinishTime.IsNull();
        if (EntityController* entity = animal.controller()) entity->UpdateState(UpdateViewMode::Animate);
    }
    if (restarted) AwaitableExtensions::Eat(SendRestart(restart));

    // `next` is still Never when no production is running.
    nextAnimalProductionEvent.Reschedule(next);
    if (system_ != nullptr) system_->FoodChanged();
}

}  // namespace tamrows::client
