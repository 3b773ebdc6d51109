/*
 * Fallback behaviour for a player map, plus queries shared by its implementations. Optional reads
 * answer as an empty map would, while optional writes throw. IsPlaced, CountOfType and
 * PendingAwards scan what the implementation returns from Objects and awards, and Current turns
 * the profile's module into this interface.
 */
#include "shared/configs/catalog/world/player_map_facts.h"

#include <algorithm>

#include "shared/configs/catalog/world/player_entities.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"

namespace tamrows::configs {

void IPlayerMapFacts::SpawnInitialObjects(bool, const HomeSceneData&) {
    throw korv::NotSupportedException("The player map does not place initial objects");
}

void IPlayerMapFacts::Validate() {}

// `state` is left as passed in, so callers set it first. A map keeping this default while
// UpdateUpgradeDecor also keeps its own makes UpgradeDecorData::OnSpawn throw.
bool IPlayerMapFacts::TryGetUpgradeState(const UpgradeDecorData&, std::int32_t&) const { return false; }

std::int32_t IPlayerMapFacts::TileablePositionCount(const TileableData&) const { return 0; }

void IPlayerMapFacts::UpdateUpgradeDecor(const UpgradeDecorData&, std::int32_t) {
    throw korv::NotSupportedException("The player map keeps no upgrade decor states");
}

void IPlayerMapFacts::SetObject(SceneId, const PlayerMapObject&) {
    throw korv::NotSupportedException("The player map does not store objects");
}

std::vector<std::pair<std::shared_ptr<UpgradeDecorData>, std::int32_t>> IPlayerMapFacts::UpgradedDecors() const { return {}; }

bool IPlayerMapFacts::IsPlaced(SceneId id) const {
    // The local keeps begin and end in the same vector. The object list is copied on each call,
    // which adds up when testing many ids.
    const auto objects = Objects();
    return std::any_of(objects.begin(), objects.end(), [&](const auto& entry) { return entry.first == id; });
}

std::int32_t IPlayerMapFacts::CountOfType(korv::ItemId type) const {
    const auto objects = Objects();
    return static_cast<std::int32_t>(
        std::count_if(objects.begin(), objects.end(), [&](const auto& entry) { return entry.second.id == type; }));
}

std::int32_t IPlayerMapFacts::PendingAwards(const PlayerNonPersistentEntityData& entity) {
    const auto& pending = awards();
    // Matching is by address, so a different config object with the same item id is not counted.
    return static_cast<std::int32_t>(
        std::count_if(pending.begin(), pending.end(), [&](const PlayerMapObjectAward& award) { return award.obj.get() == &entity; }));
}

void IPlayerMapFacts::AddObjectAward(const PlayerNonPersistentEntityData& entity, std::int32_t charges) {
    // The award shares ownership of the config, which must itself already be held by a shared_ptr.
    auto self = std::static_pointer_cast<PlayerNonPersistentEntityData>(
        std::const_pointer_cast<korv::GameItemBase>(entity.shared_from_this()));
    awards().push_back({std::move(self), charges});
}

IPlayerMapFacts* IPlayerMapFacts::Current(bool readOnly) {
    korv::Profile* profile = korv::Profile::current();
    if (profile == nullptr || !korv::ModuleBase::ModuleExists("PlayerMap")) return nullptr;
    return dynamic_cast<IPlayerMapFacts*>(&profile->GetModule("PlayerMap", readOnly));
}

}  // namespace tamrows::configs
