#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/cloud_id.h"

namespace tamrows::configs {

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
class PinataGameEventData : public GameEventData {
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

    BOOST_DESCRIBE_CLASS(PinataGameEventData, (GameEventData),
                         (energyPerBat, energyPerSpawn, batObject, obstacles, uiObjects, lifetimeMin, lifetimeMax), (), ())

private:
    // The total weight of obstacles, filled by the first weighted pick (of the events module's
    // spawn rule, its only reader).
    [[maybe_unused]] mutable float cachedTotalWeight = 0.0f;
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

// The event-level storage of a pinata run.
class PinataEventProgress : public GameEventStorage {
public:
    std::int32_t energySpawn = 0;
    std::int32_t energyBat = 0;
    // Spawned obstacles by the cloud cell they stand in, in insertion order (the persisted form of
    // this map comes with the events module).
    std::vector<std::pair<CloudId, SpawnedPinataObject>> objects;
    std::int32_t pinataObject = 0;
    std::int32_t pinataStage = 0;

    BOOST_DESCRIBE_CLASS(PinataEventProgress, (GameEventStorage), (energySpawn, energyBat, pinataObject, pinataStage), (),
                         ())
};

}  // namespace tamrows::configs
