#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/config_type.h"
#include "shared/framework/serialization/serialization_traits.h"

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/cloud_id.h"
#include "shared/profile/collection.h"
#include "shared/economy/inventory.h"

namespace tamrows {
struct SceneObstacleStageClearEvent;
}

namespace tamrows::configs {

class PinataEventProgress;
class SceneData;
class SceneProgress;
class CloudCursor;

// One stage of a pinata obstacle: the energy that breaks it and what it pays.
class PinataObstacleStage {
public:
    std::optional<std::string> name;
    std::int32_t energy = 0;
    std::vector<ItemStack> rewards;

    BOOST_DESCRIBE_CLASS(PinataObstacleStage, (), (name, energy, rewards), (), ())
};

// A kind of pinata obstacle spawned in the world, drawn by weight.
class PinataObstacleConfig {
public:
    std::int32_t weight = 1;
    // The lifetime of a spawned obstacle of this kind.
    korv::Duration duration = korv::Duration::Hours(1);
    // The object shown in the world (a scene-node template).
    AssetReference<> blueprint;
    std::vector<PinataObstacleStage> stages;

    BOOST_DESCRIBE_CLASS(PinataObstacleConfig, (), (weight, duration, blueprint, stages), (), ())
};

// One pinata of the event screen with its award lines (score = hit count).
class PinataUiObject {
public:
    AssetReference<Sprite> image;
    std::vector<GameEventScoreAward> stages;

    BOOST_DESCRIBE_CLASS(PinataUiObject, (), (image, stages), (), ())
};

// An event fed by the energy spent on clearing obstacles: it earns bats, spawns pinata obstacles
// and drives a sequence of pinatas on the event screen.
class PinataGameEventData : public GameEventData,
                            public IGameEventEventListener<SceneObstacleStageClearEvent>,
                            public IGameEventEventListener<Inventory::ItemStackSpending> {
public:
    static constexpr const char* ActionHitObstacle = "ActionHitObstacle";
    static constexpr const char* ActionHitPinata = "ActionHitPinata";

    // Obstacle-clearing energy per bat earned (must be positive).
    std::int32_t energyPerBat = 30;
    // Obstacle-clearing energy per pinata obstacle spawn.
    std::int32_t energyPerSpawn = 500;
    // The bat: awarded at the start and per energyPerBat, spent per pinata hit.
    ItemStack batObject;
    std::vector<PinataObstacleConfig> obstacles;
    std::vector<PinataUiObject> uiObjects;
    // The account must be at least this old for the event.
    korv::Duration lifetimeMin;
    // The event is closed for older accounts; zero: no maximum.
    korv::Duration lifetimeMax;

    // The base event requirement, then the account's age between lifetimeMin and lifetimeMax.
    Requirement GetBaseRequirement() const override;
    // The base start, then one bat awarded.
    void DoStart(GameEventProgress& progress) const override;
    // "ActionHitObstacle" (cell p, energy p2) hits a spawned obstacle and then removes one expired
    // object; "ActionHitPinata" hits the current pinata; any other action fails as the base does.
    // An obstacle hit with p2 below 1 fails.
    void Interact(GameEventProgress& progress, const struct Interact& request) const override;
    using GameEventData::CheckEvent;
    // Energy spent on clearing obstacles charges the spawn meter and, until the last pinata is
    // done, earns bats within the spending's transaction.
    void CheckEvent(GameEventProgress& progress, const Inventory::ItemStackSpending& data, bool& changed) const override;
    // A full clear with a charged spawn meter tries to spawn a pinata obstacle in the cleared
    // obstacle's cloud cell.
    void CheckEvent(GameEventProgress& progress, const SceneObstacleStageClearEvent& data, bool& changed) const override;
    // True once every pinata of the screen is done.
    bool IsPinataFinished(const PinataEventProgress& storage) const;
    // Stores a new obstacle under the cell unless the avatar stands there, another obstacle of the
    // cell is not cleared yet or an object already stands there; the kind is drawn by weight from
    // the profile generator. True when one was spawned.
    bool TrySpawnPinataIn(PinataEventProgress& storage, const SceneData& scene, std::int32_t clearedObstacle,
                          const CloudCursor& cell, const SceneProgress& sceneProgress) const;

    BOOST_DESCRIBE_CLASS(PinataGameEventData, (GameEventData),
                         (energyPerBat, energyPerSpawn, batObject, obstacles, uiObjects, lifetimeMin, lifetimeMax), (), ())

private:
    void HitObstacle(PinataEventProgress& storage, CloudId cell, std::int32_t energy) const;
    void HitPinata(PinataEventProgress& storage) const;

    // The total weight of obstacles, filled by the first weighted pick (atomically).
    mutable float cachedTotalWeight = 0.0f;
};

// A pinata obstacle spawned in a cloud cell.
class SpawnedPinataObject {
public:
    korv::ItemId sceneId = korv::ItemId::None;
    korv::Timestamp expire;
    // The index into the event's obstacles.
    std::int32_t type = 0;
    // The stage being broken and the energy already put into it.
    std::int32_t stage = 0;
    std::int32_t energy = 0;

    BOOST_DESCRIBE_CLASS(SpawnedPinataObject, (), (sceneId, expire, type, stage, energy), (), ())
};

}  // namespace tamrows::configs

// Stored field by field as a value of the storage's object collection.
template <>
struct korv::SerializationTraits<tamrows::configs::SpawnedPinataObject> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

namespace tamrows::configs {

// Spawned pinata obstacles by the cloud cell they stand in; the element name is the cell's decimal
// number (a malformed name fails the read with korv::FormatException).
class PinataObjectCollection : public Collection<CloudId, SpawnedPinataObject> {
protected:
    std::string KeyToString(const CloudId& key) const override;
    std::optional<CloudId> StringToKey(std::string_view name) const override;
};

// The event-level storage of a pinata run.
class PinataEventProgress : public GameEventStorage {
public:
    std::int32_t energySpawn = 0;
    std::int32_t energyBat = 0;
    // Spawned obstacles by the cloud cell they stand in.
    PinataObjectCollection objects;
    // The index of the current pinata in uiObjects and the hits on it.
    std::int32_t pinataObject = 0;
    std::int32_t pinataStage = 0;

    PinataEventProgress() = default;
    PinataEventProgress(const PinataEventProgress& other);
    PinataEventProgress& operator=(const PinataEventProgress& other);

    // Removes the first object, in the map's order, whose expire has passed; at most one per call.
    void RemoveExpired();

    BOOST_DESCRIBE_CLASS(PinataEventProgress, (GameEventStorage),
                         (energySpawn, energyBat, objects, pinataObject, pinataStage), (), ())
};

}  // namespace tamrows::configs

// Stored field by field in the record's event-level slot.
template <>
struct korv::SerializationTraits<tamrows::configs::PinataEventProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PinataGameEventData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PinataObstacleConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PinataObstacleStage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PinataUiObject)
