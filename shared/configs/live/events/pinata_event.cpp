/*
 * Runs a pinata event on the energy players spend clearing obstacles. That spending fills two
 * meters in the run's PinataEventProgress: one turns into bats at once, the other is drawn on by a
 * full obstacle clear, which places a pinata obstacle in the cleared cell. Player requests then
 * spend energy on those obstacles, or bats on the current pinata of the event screen, and rewards
 * are paid as stages are reached. The event methods are const on a shared config, so what changes
 * during a run lives in that storage, apart from a cached weight total.
 */
#include "shared/configs/live/events/pinata_event.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <string>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/events/detail/first_blocking.h"
#include "shared/framework/versioning/number_text.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace {

PinataEventProgress& StorageOf(GameEventProgress& progress) { return progress.extra.GetOrCreateNew<PinataEventProgress>(); }

// An index outside the list resolves to the nearest entry, so a stored index still finds a config
// entry when the list is shorter: with 3 entries, 5 gives the last and -1 the first.
template <class T>
const T* ClampedAt(const std::vector<T>& list, std::int32_t index) {
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound.
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

}  // namespace

std::string PinataObjectCollection::KeyToString(const CloudId& key) const {
    return std::to_string(static_cast<std::int32_t>(key));
}

std::optional<CloudId> PinataObjectCollection::StringToKey(std::string_view name) const {
    return static_cast<CloudId>(korv::ParseInt32(name));
}

PinataEventProgress::PinataEventProgress(const PinataEventProgress& other) : GameEventStorage(other) { *this = other; }

PinataEventProgress& PinataEventProgress::operator=(const PinataEventProgress& other) {
    // Without this check, self-assignment would clear the very objects it is about to copy.
    if (this == &other) return *this;
    energySpawn = other.energySpawn;
    energyBat = other.energyBat;
    objects.Clear();
    for (const auto& [cell, object] : other.objects) objects.Set(cell, object);
    pinataObject = other.pinataObject;
    pinataStage = other.pinataStage;
    return *this;
}

void PinataEventProgress::RemoveExpired() {
    for (const auto& [cell, object] : objects) {
        if (object.expire.Passed()) {
            // Copied because cell refers into the entry that Remove destroys. The loop ends right
            // after, as its iterator may no longer be valid.
            const CloudId expired = cell;
            objects.Remove(expired);
            return;
        }
    }
}

Requirement PinataGameEventData::GetBaseRequirement() const {
    return detail::FirstBlocking([&] { return GameEventData::GetBaseRequirement(); },
                                 [&] { return Requirement::TimeAfterInstall(lifetimeMin, lifetimeMax); });
}

void PinataGameEventData::DoStart(GameEventProgress& progress) const {
    GameEventData::DoStart(progress);
    TransactionInfo(&TransactionSource::PinataEvent).Award(batObject);
}

// pinataObject equals the list size once the last pinata is done, so it is not a valid index then.
// An event with no uiObjects counts as finished from the start and earns no bats from spending.
bool PinataGameEventData::IsPinataFinished(const PinataEventProgress& storage) const {
    return storage.pinataObject >= static_cast<std::int32_t>(uiObjects.size());
}

void PinataGameEventData::Interact(GameEventProgress& progress, const struct Interact& request) const {
    const std::string action = request.action.value_or(std::string());
    if (action == ActionHitObstacle) {
        // A hit of no energy or less would spend a negative amount, that is award energy.
        if (request.p2 < 1) ExceptionExtensions::Fail(this, "Cannot hit a pinata obstacle with no energy");
        PinataEventProgress& storage = StorageOf(progress);
        HitObstacle(storage, static_cast<CloudId>(request.p), request.p2);
        storage.RemoveExpired();
    } else if (action == ActionHitPinata) {
        HitPinata(StorageOf(progress));
    } else {
        GameEventData::Interact(progress, request);
    }
}

// The source is compared by address, so only spending tagged with the shared ClearObstacle object
// counts. The energy HitObstacle spends is tagged PinataEvent and therefore charges neither meter.
void PinataGameEventData::CheckEvent(GameEventProgress& progress, const Inventory::ItemStackSpending& data, bool& changed) const {
    if (data.stack.type != StackType::Energy || data.transaction.source != &TransactionSource::ClearObstacle) return;
    PinataEventProgress& storage = StorageOf(progress);
    storage.energySpawn += data.stack.amount;
    if (!IsPinataFinished(storage) && energyPerBat > 0) {
        storage.energyBat += data.stack.amount;
        // Whole bats are paid and the remainder is kept. With 30 energy per bat, a meter at 25 and
        // a spending of 40, the meter reaches 65, pays 2 bats and keeps 5.
        const std::int32_t bats = storage.energyBat / energyPerBat;
        if (bats > 0) {
            storage.energyBat %= energyPerBat;
            data.transaction.Award(batObject.Multiply(static_cast<float>(bats)));
        }
    }
    changed = true;
}

void PinataGameEventData::CheckEvent(GameEventProgress& progress, const SceneObstacleStageClearEvent& data, bool& changed) const {
    if (!data.fullClear || !data.target.scene) return;
    PinataEventProgress& storage = StorageOf(progress);
    // The meter is checked before any scene lookup and charged only after a successful spawn, so a
    // refused cell leaves the charge for the next full clear. A meter of 620 at 500 per spawn
    // drops to 120.
    if (storage.energySpawn < energyPerSpawn) return;
    const IScenesFacts* scenes = IScenesFacts::Current();
    const SceneProgress* sceneProgress = scenes ? scenes->GetSceneProgress(*data.target.scene) : nullptr;
    if (!sceneProgress) return;
    const CloudCursor cell = data.target.scene->clouds()[static_cast<std::int32_t>(data.cloud)];
    if (!TrySpawnPinataIn(storage, *data.target.scene, static_cast<std::int32_t>(data.target.id), cell, *sceneProgress)) return;
    storage.energySpawn -= energyPerSpawn;
    storage.RemoveExpired();
    changed = true;
}

bool PinataGameEventData::TrySpawnPinataIn(PinataEventProgress& storage, const SceneData& scene, std::int32_t clearedObstacle,
                                           const CloudCursor& cell, const SceneProgress& sceneProgress) const {
    // The cell checks come before the weighted draw, so a refused spawn does not advance the
    // random generator.
    if (cell.index() == sceneProgress.avatarPos) return false;
    if (!cell.IsCleared(sceneProgress, clearedObstacle)) return false;
    if (storage.objects.ContainsKey(cell.index())) return false;
    // The total is cached on the shared config, so it is read and written atomically.
    std::atomic_ref<float> cached(cachedTotalWeight);
    // Relaxed order is enough because the total is a number on its own; no other data is published
    // through it.
    float total = cached.load(std::memory_order_relaxed);
    std::int32_t type = 0;
    const PinataObstacleConfig kind = WeightedItemExtensions::SelectWeighted(std::span<const PinataObstacleConfig>(obstacles), total, type);
    cached.store(total, std::memory_order_relaxed);
    SpawnedPinataObject object;
    object.sceneId = scene.itemId;
    object.expire = korv::Timestamp::Now() + kind.duration;
    // The drawn index is stored rather than the kind itself, and HitObstacle uses it to find the
    // stages again. Reordering obstacles in the config would change the kind of objects already
    // spawned.
    object.type = type;
    storage.objects.Set(cell.index(), object);
    return true;
}

void PinataGameEventData::HitObstacle(PinataEventProgress& storage, CloudId cell, std::int32_t energy) const {
    // A local value that the hit changes; the storage sees the result only through the Set at the
    // end.
    SpawnedPinataObject object;
    if (!storage.objects.TryGetValue(cell, object) || object.expire.Passed()) return;
    const PinataObstacleConfig* kind = ClampedAt(obstacles, object.type);
    const PinataObstacleStage* stage = kind ? ClampedAt(kind->stages, object.stage) : nullptr;
    if (!stage) return;
    // Only what the stage still needs is spent, and surplus does not carry into the next stage.
    // For a stage of 50 already holding 30, a hit of 40 spends 20 and breaks it.
    const std::int32_t used = std::min(energy, stage->energy - object.energy);
    const TransactionInfo transaction(&TransactionSource::PinataEvent, object.type);
    transaction.Spend(ItemStack::Energy(EnergyType::Normal, used));
    object.energy += used;
    if (object.energy >= stage->energy) {
        transaction.Award(stage->rewards);
        ++object.stage;
        object.energy = 0;
        if (object.stage >= static_cast<std::int32_t>(kind->stages.size())) {
            // Returning here matters, since the Set below would put the broken obstacle back.
            storage.objects.Remove(cell);
            return;
        }
    }
    storage.objects.Set(cell, object);
}

// Each hit costs one batObject and adds one to pinataStage. With award lines at scores 3 and 5,
// hits 1, 2 and 4 pay nothing, hit 3 pays the first line, and hit 5 pays the second and moves on
// to the next pinata with the count back at 0.
void PinataGameEventData::HitPinata(PinataEventProgress& storage) const {
    if (IsPinataFinished(storage) || storage.pinataObject < 0) return;
    const PinataUiObject& pinata = uiObjects[static_cast<std::size_t>(storage.pinataObject)];
    const TransactionInfo transaction(&TransactionSource::PinataEvent);
    transaction.Spend(batObject);
    ++storage.pinataStage;
    const GameEventScoreAward* line = nullptr;
    for (const GameEventScoreAward& candidate : pinata.stages) {
        // Keeps the last line reached in list order, so the lines are expected in ascending score.
        // The final line's score also decides when the pinata is done.
        if (candidate.score <= storage.pinataStage) line = &candidate;
    }
    if (line && line->score == storage.pinataStage) transaction.Award(line->awards);
    if (!pinata.stages.empty() && storage.pinataStage >= pinata.stages.back().score) {
        ++storage.pinataObject;
        storage.pinataStage = 0;
    }
}

}  // namespace tamrows::configs
