/*
 * Resolves references to scene objects, searches a scene's entities and picks the home scene a
 * player is on. A reference pairs a scene with an object id, which indexes entities directly and
 * finds obstacle records by binary search. Membership of playable clouds is worked out once from
 * fixedClouds into a bit array that later queries read. Player state is reached through the
 * current profile and the scenes facts.
 */
#include "shared/configs/catalog/world/scene_data.h"

#include "shared/configs/catalog/config_hash.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/build_version.h"
#include "shared/economy/shared_utils.h"
#include "shared/runtime/profile.h"
#include "shared/profile/hasher.h"

namespace tamrows::configs {

bool operator==(const SceneIdRef& a, const SceneIdRef& b) noexcept {
    return a.id == b.id && GameItem::Equals(a.scene.get(), b.scene.get());
}

// Agrees with operator==, since equal references have the same item id and object id. Item id 2
// with object 5 gives 2 * 437 + 5 = 879.
std::int32_t SceneIdRef::GetHashCode() const noexcept {
    const std::int32_t sceneHash = scene ? korv::WrapMul(static_cast<std::int32_t>(scene->itemId), 437) : 0;
    return korv::WrapAdd(sceneHash, static_cast<std::int32_t>(id));
}

bool SceneIdRef::IsUnlocked() const {
    if (!scene) return true;
    // The search relies on obstacleExtras being sorted by id; in an unsorted array a record could
    // be missed and its object reported as unlocked.
    const SceneObstacleExtraData* extra = SceneObjectDataExt::Get(scene->obstacleExtras, static_cast<std::int32_t>(id));
    return extra == nullptr || SharedUtils::IsCompleted(extra->prerequisite.get());
}

std::shared_ptr<GameItem> SceneIdRef::TryGetEntityData() const {
    return scene ? scene->GetEntityData<GameItem>(static_cast<std::int32_t>(id)) : nullptr;
}

std::shared_ptr<Icon> SceneIdRef::TryGetIcon() const {
    const std::shared_ptr<GameItem> entity = TryGetEntityData();
    return entity ? entity->icon : nullptr;
}

LazySequence<SceneIdRef> SceneData::FindEntities(const GameItem* ofType) const {
    auto self = std::const_pointer_cast<SceneData>(std::static_pointer_cast<const SceneData>(shared_from_this()));
    const bool nullType = ofType == nullptr;
    const korv::ItemId typeId = ToItemId(ofType);
    return LazySequence<SceneIdRef>([self, nullType, typeId] {
        // Each call of the outer lambda makes a fresh cursor at 0. With entities A, null, A, a
        // search for A yields ids 0 and 2, and a search for null yields 1.
        return [self, nullType, typeId, i = std::size_t{0}](SceneIdRef& next) mutable {
            for (; i < self->entities.size(); ++i) {
                const GameItem* entry = self->entities[i].get();
                if (nullType ? entry == nullptr : entry != nullptr && entry->itemId == typeId) {
                    // The increment steps past the match, because returning skips the loop's own
                    // ++i and the next call would yield the same entry again.
                    next = SceneIdRef(self, static_cast<std::int32_t>(i++));
                    return true;
                }
            }
            return false;
        };
    });
}

ISceneAccessToken* SceneData::GetAccessToken() const {
    const IScenesFacts* scenes = IScenesFacts::Current();
    const SceneProgress* progress = scenes ? scenes->GetSceneProgress(*this) : nullptr;
    return progress ? progress->accessToken() : nullptr;
}

void SceneObstacleExtraData::Hash(Hasher& hasher) const {
    Add(hasher, prerequisite.get());
    Add(hasher, &rewards);
}

void SceneDynamiteData::Hash(Hasher& hasher) const { hasher.Add(radius).Add(energy).Add(cashCost); }

void HomeInitialObjectData::Hash(Hasher& hasher) const {
    hasher.Add(x).Add(y);
    Add(hasher, entity.get());
}

// Bits are only set here, so an object listed in both a playable and an unplayable cloud counts as
// grouped.
void RegularSceneData::ComputeGroups() const {
    _objectsHasGroups.EnsureCapacity(static_cast<std::int32_t>(entities.size()));
    for (const BasicCloudData& cloud : fixedClouds.clouds) {
        if (!cloud.playable()) continue;
        for (const SceneId object : cloud.objects) {
            if (static_cast<std::int32_t>(object) >= 0) _objectsHasGroups.Set(object, true);
        }
    }
}

bool RegularSceneData::ObjectHasGroups(std::int32_t id) const {
    std::call_once(groupsComputed_, [this] { ComputeGroups(); });
    return _objectsHasGroups[static_cast<SceneId>(id)];
}

void RegularSceneData::Init() {
    // ObjectHasGroups uses the same flag, so queries after this find the array filled and do not
    // compute it again.
    if (korv::BuildVersion::Server) std::call_once(groupsComputed_, [this] { ComputeGroups(); });
    SceneData::Init();
}

std::shared_ptr<HomeSceneData> HomeSceneData::NormalHomeScene() {
    return detail::LastLoaded<HomeSceneData>([](const HomeSceneData& scene) { return scene.isDefault; });
}

std::shared_ptr<HomeSceneData> HomeSceneData::GetActiveHomeScene(bool returnDefaultOnError) {
    korv::Profile* profile = korv::Profile::current();
    if (!profile) {
        if (returnDefaultOnError) return NormalHomeScene();
        throw korv::InvalidOperationException("Active home scene must be attached to a profile");
    }
    const IScenesFacts* scenes = IScenesFacts::Of(*profile);
    const std::shared_ptr<NewPlayerExperienceConfig> npe = scenes ? scenes->GetCurrentNpe() : nullptr;
    // An experience in effect decides alone: its homeScene is returned even when null, without
    // falling back to the normal home.
    return npe ? npe->homeScene : NormalHomeScene();
}

}  // namespace tamrows::configs
