#include "shared/configs/catalog/world/scene_data.h"

#include "shared/configs/catalog/config_hash.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/extended/build_version.h"
#include "shared/profile/hasher.h"

namespace tamrows::configs {

bool operator==(const SceneIdRef& a, const SceneIdRef& b) noexcept {
    return a.id == b.id && GameItem::Equals(a.scene.get(), b.scene.get());
}

std::int32_t SceneIdRef::GetHashCode() const noexcept {
    const std::int32_t sceneHash = scene ? korv::WrapMul(static_cast<std::int32_t>(scene->itemId), 437) : 0;
    return korv::WrapAdd(sceneHash, static_cast<std::int32_t>(id));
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
    if (korv::BuildVersion::Server) std::call_once(groupsComputed_, [this] { ComputeGroups(); });
    SceneData::Init();
}

std::shared_ptr<HomeSceneData> HomeSceneData::NormalHomeScene() {
    return detail::LastLoaded<HomeSceneData>([](const HomeSceneData& scene) { return scene.isDefault; });
}

}  // namespace tamrows::configs
