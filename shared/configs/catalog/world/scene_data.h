#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_field_values.h"
#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/lazy_sequence.h"
#include "shared/configs/catalog/value_types.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/profile/bit_array.h"
#include "shared/profile/scene_id.h"

namespace tamrows {
class Hasher;
}  // namespace tamrows

namespace tamrows::configs {

class ISceneAccessToken;

// The extra record of one scene object, keyed by its scene id; arrays of records are sorted by id.
class SceneObjectData {
public:
    virtual ~SceneObjectData() = default;
    SceneId id = SceneId::None;
    // Adds the record's own values to a config hash.
    virtual void Hash(Hasher& hasher) const = 0;

    BOOST_DESCRIBE_CLASS(SceneObjectData, (), (id), (), ())
};

// An obstacle that needs a node completed before it can be cleared, and what its clearing awards.
class SceneObstacleExtraData : public SceneObjectData {
public:
    std::shared_ptr<ExpeditionNode> prerequisite;
    std::vector<ItemStack> rewards;

    void Hash(Hasher& hasher) const override;

    BOOST_DESCRIBE_CLASS(SceneObstacleExtraData, (SceneObjectData), (prerequisite, rewards), (), ())
};

// A dynamite fixed in the scene: the radius it clears and its prices.
class SceneDynamiteData : public SceneObjectData {
public:
    float radius = 0.0f;
    std::int32_t energy = 0;
    std::int32_t cashCost = 0;

    void Hash(Hasher& hasher) const override;

    BOOST_DESCRIBE_CLASS(SceneDynamiteData, (SceneObjectData), (radius, energy, cashCost), (), ())
};

// An object placed on the home grid at cell (x, y) when a player starts on the home scene.
class HomeInitialObjectData : public SceneObjectData {
public:
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::shared_ptr<GameItem> entity;

    void Hash(Hasher& hasher) const override;

    BOOST_DESCRIBE_CLASS(HomeInitialObjectData, (SceneObjectData), (x, y, entity), (), ())
};

// Marks an object whose clearing counts as a bought home expansion.
class HomeExpansionBlocker : public SceneObjectData {
public:
    void Hash(Hasher&) const override {}

    BOOST_DESCRIBE_CLASS(HomeExpansionBlocker, (SceneObjectData), (), (), ())
};

// What the client's scene loader reads of a scene config: the scene asset and the asset bundles
// prefetched with it. (The scene config persists them as `scene` and `loadingPack`, so the
// operations carry names of their own.) Read-only; main thread.
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    // The scene asset.
    virtual const AssetReferenceScene& sceneAsset() const = 0;
    // The bundles prefetched together with the scene; null for none.
    virtual const std::shared_ptr<BundlerLoadingPack>& sceneLoadingPack() const = 0;
};

// One playable location: the scene asset, the config of every object placed in it (by scene id),
// its cloud grid and the extra data of its objects. Read-only once loaded.
class SceneData : public GameItem, public ISceneLoader {
public:
    // The scene asset.
    AssetReferenceScene scene;
    // The asset bundles prefetched together with the scene.
    std::shared_ptr<BundlerLoadingPack> loadingPack;
    // The config of each object; the index is the object's scene id; entries may be null.
    std::vector<std::shared_ptr<GameItem>> entities;
    std::int32_t sceneHash = 0;
    std::int32_t cloudsHash = 0;
    float energyCashback = 0.0f;
    // Sorted by ascending id.
    std::vector<SceneObstacleExtraData> obstacleExtras;
    // Sorted by ascending id.
    std::vector<SceneDynamiteData> dynamites;
    std::shared_ptr<FuelProductionData> fuelProduction;
    CloudGrid fixedClouds;
    EnergyType energyType = EnergyType::Normal;
    std::vector<std::shared_ptr<CharacterData>> helpers;

    // The entry of entities at id when id is in range and the entry is a T; otherwise null.
    template <class T>
    std::shared_ptr<T> GetEntityData(std::int32_t id) const {
        if (id < 0 || static_cast<std::size_t>(id) >= entities.size()) return nullptr;
        return std::dynamic_pointer_cast<T>(entities[static_cast<std::size_t>(id)]);
    }
    // GetEntityData<GameItem>(id).
    std::shared_ptr<GameItem> operator[](std::int32_t id) const { return GetEntityData<GameItem>(id); }
    // A reference to this scene's object i for every i, ascending, whose entry is the same config
    // as ofType (equal item ids; a null ofType matches the null entries). The scene must be held by
    // a shared pointer (as loaded configs are); the sequence keeps it alive.
    LazySequence<SceneIdRef> FindEntities(const GameItem* ofType) const;
    // The access token of the current player's progress of this scene; null without a current
    // profile, without progress of the scene, or without a token.
    ISceneAccessToken* GetAccessToken() const;
    // scene and loadingPack.
    const AssetReferenceScene& sceneAsset() const override { return scene; }
    const std::shared_ptr<BundlerLoadingPack>& sceneLoadingPack() const override { return loadingPack; }

    // The scene's cloud grid.
    virtual const CloudGrid& clouds() const = 0;
    // Whether the object lies in a playable cloud; true in the base.
    virtual bool ObjectHasGroups(std::int32_t) const { return true; }
    // Always true.
    virtual bool ObjectExists(std::int32_t) const { return true; }

    BOOST_DESCRIBE_CLASS(SceneData, (GameItem),
                         (scene, loadingPack, entities, sceneHash, cloudsHash, energyCashback, obstacleExtras, dynamites, fuelProduction,
                          fixedClouds, energyType, helpers),
                         (), ())
};

// The config of every concrete scene. Keeps, per scene id, whether the object lies in a playable
// cloud: the server computes it while loading (before any request), the client on first use.
class RegularSceneData : public SceneData {
public:
    const CloudGrid& clouds() const override { return fixedClouds; }
    // The bit of the object in the playable-cloud cache, computed once.
    bool ObjectHasGroups(std::int32_t id) const override;
    // Computes the cache on the server build, then runs the base initialisation.
    void Init() override;

    BOOST_DESCRIBE_CLASS(RegularSceneData, (SceneData), (), (), ())

private:
    void ComputeGroups() const;

    // Run time, not part of the configuration file.
    mutable SceneIdBitArray _objectsHasGroups;
    mutable std::once_flag groupsComputed_;
};

// A home scene: the normal home (isDefault) or the home of a new-player experience.
class HomeSceneData : public RegularSceneData {
public:
    // The layout version the profile's home version is compared with.
    std::int32_t homeSceneVersion = 0;
    // Marks the normal home scene.
    bool isDefault = false;
    // The area of the home grid where the player may place objects.
    RectInt buildableRect;
    std::shared_ptr<HomeSceneObjectsRespawn> objectsRespawn;
    std::vector<HomeInitialObjectData> initial;
    std::vector<HomeExpansionBlocker> expansionBlockers;

    // The normal home scene of the loaded configuration: the last loaded home scene whose isDefault
    // is set; null before the configuration is loaded or when none is marked.
    static std::shared_ptr<HomeSceneData> NormalHomeScene();
    // The home scene the current player is on: the home scene of the scenes module's experience in
    // effect when there is one, else NormalHomeScene. Without a current profile NormalHomeScene when
    // returnDefaultOnError, else InvalidOperationException "Active home scene must be attached to a
    // profile".
    static std::shared_ptr<HomeSceneData> GetActiveHomeScene(bool returnDefaultOnError = false);

    BOOST_DESCRIBE_CLASS(HomeSceneData, (RegularSceneData),
                         (homeSceneVersion, isDefault, buildableRect, objectsRespawn, initial, expansionBlockers), (), ())
};

// Lookups in the per-object records of a scene.
struct SceneObjectDataExt {
    // Binary search of records sorted by ascending id; null when none has the id (also for none).
    template <class T>
    static const T* Get(const std::vector<T>& items, std::int32_t id) {
    std::int32_t lo = 0;
    std::int32_t hi = static_cast<std::int32_t>(items.size()) - 1;
    while (lo <= hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const auto midId = static_cast<std::int32_t>(items[static_cast<std::size_t>(mid)].id);
        if (id < midId) {
            hi = mid - 1;
        } else if (id > midId) {
            lo = mid + 1;
        } else {
            return &items[static_cast<std::size_t>(mid)];
        }
    }
    return nullptr;
    }
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::HomeExpansionBlocker)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::HomeInitialObjectData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::HomeSceneData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RegularSceneData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SceneData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SceneDynamiteData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SceneObjectData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SceneObstacleExtraData)
