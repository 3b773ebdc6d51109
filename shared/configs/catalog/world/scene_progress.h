#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/bit_array.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/collection.h"
#include "shared/profile/object_with_group.h"
#include "shared/profile/scene_id_collection.h"

namespace tamrows {
class Inventory;
class TransactionInfo;
}  // namespace tamrows

namespace tamrows::configs {

class CloudGrid;
class ISceneAccessToken;
class SceneData;

// The awards of a mass clear, per object cleared (the clearing requests' response fills it).
using EntityRewards = SceneIdCollection<std::vector<ItemStack>>;

// The player's progress of one scene: which objects are cleared, which cloud cells are unlocked,
// where the avatar stands, the objects in progress and the scene's running production. The scenes
// module owns the records (one per scene, keyed by the scene) and gives them to the rules; the
// rules change only the record they are given. The profile's thread, inside requests and
// validation.
class SceneProgress : public ICollectionKey<std::shared_ptr<SceneData>> {
public:
    // One bit per scene object id: set when the object is cleared (removed from the scene).
    SceneIdBitArray cleared;
    // One bit per cloud cell id: set when the cell is unlocked (its fog is gone).
    CloudIdBitArray groups;
    // The scene config's cloudsHash when the cloud state was last initialised.
    std::int32_t groupHash = 0;
    // Per object in progress: the energy already spent on an obstacle being cleared, or an
    // interactable object's own value (a simple production's start time).
    SceneIdCollection<std::int32_t> odata;
    // Per respawnable object, the time from which it may come back.
    SceneIdCollection<korv::Timestamp> respawnObjects;
    // The cell where the avatar stands; below 1: the grid's avatar spawn cell.
    CloudId avatarPos{};
    // The scene this record belongs to; set from the record's key in the scenes module, not stored.
    std::shared_ptr<SceneData> config;
    // When the home scene's object respawn last ran on this record.
    korv::Timestamp lastRespawn;
    // Total energy spent on clearing in this scene.
    std::int32_t energySpent = 0;
    // The scene's fuel production; present when the scene config has one.
    std::shared_ptr<FuelProductionBuilding> fuelProduction;
    // The access grant through which the scene was entered (a scene-access node); none for home
    // scenes.
    std::shared_ptr<GameItemComponent> access;

    // `access` as the token that gave access to the scene; null without one, or when the grant is
    // not a token.
    ISceneAccessToken* accessToken() const noexcept;
    // The record keeps the scene it is stored under.
    void SetKey(const std::shared_ptr<SceneData>& key, bool& valid) override;

    // Queries ------------------------------------------------------------------------------------
    // The scene's cloud grid (fetched from `config` on first use and kept); an empty grid without
    // a config.
    const CloudGrid& clouds() const;
    // True when the object is cleared (energySpent 0); otherwise false with the energy spent on it
    // (0 when none).
    bool IsCleared(SceneId id, std::int32_t& energySpent) const;
    // A negative cell, an unlocked cell and a locked cell with an unlocked neighbour are
    // accessible.
    bool CanAccessGroup(CloudId group) const;
    // A Special object is accessible when the scene reports it outside every cloud group; another
    // one when its cell is playable, lists it and is accessible.
    bool CanAccessObject(const ObjectWithGroup& obj) const;
    // True for a home scene; otherwise whether the access token opens this very scene now.
    bool CanAccessScene() const;

    // Changes ------------------------------------------------------------------------------------
    // None does nothing; an inaccessible cell fails with "Unable to move avatar: Position is not
    // accessible"; otherwise the avatar stands there.
    void MoveAvatar(CloudId id);
    // A fresh cloud state: the avatar at the spawn cell, every cell locked but the grid's initial
    // ones, groupHash from the config, `cleared` sized to the scene's objects (set bits stay), a new
    // fuel production when the scene has one, and a forced object respawn on a home scene.
    void Init();
    // Creates the fuel production a scene with one lacks.
    void Validate();

    // Clearing -----------------------------------------------------------------------------------
    // Unlocks one accessible cell whose obstacles are all cleared; "Group <id> is not accessible"
    // or "Group <id> is not cleared" otherwise.
    void ClearGroup(CloudId group);
    // Adds to `visited`, depth first, the cell `id` and every locked cell that becomes unlockable
    // from it, treating object `ignore` as cleared. Runs on an explicit stack (no recursion).
    void GetUnlockedGroupsFrom(CloudId id, std::vector<CloudId>& visited, SceneId ignore) const;
    // Every locked cell that is unlockable now, in visiting order.
    std::vector<CloudId> GetUnlockedGroupsAll() const;
    // Clears (or advances) one object with up to `useEnergy` energy under the transaction and
    // answers the energy to charge; a cleared object raises the scene-clear event, its extra
    // awards and the "SceneClear" statistics. Inside a request.
    std::int32_t SingleClear(SceneId id, CloudId cloud, std::int32_t useEnergy, TransactionInfo& transaction,
                             bool useDiscount, bool adsChest);
    // Sends the "SceneClear"/"Clear" statistics event of an object cleared through cell `cloud`
    // (the scene with the object id, the cell's grid position).
    void SendClearStatistics(SceneId id, CloudId cloud) const;
    // Clears the objects and cells in order with one energy budget, collecting each object's
    // awards in its `entityRewards` entry; stops once the budget is below 1. Inside a request.
    void MassClear(const std::vector<ObjectWithGroup>& objects, std::int32_t energy, TransactionInfo& transaction,
                   EntityRewards& entityRewards);

    BOOST_DESCRIBE_CLASS(SceneProgress, (),
                         (cleared, groups, groupHash, odata, respawnObjects, avatarPos, config, lastRespawn, energySpent,
                          fuelProduction, access),
                         (), ())

private:
    // The grid of `config`, kept after the first use; not stored.
    mutable const CloudGrid* _cachedClouds = nullptr;
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::SceneProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto notSerialized = korv::Members("config");
};
