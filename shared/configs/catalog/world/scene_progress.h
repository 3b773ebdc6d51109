#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/catalog/world/scene_id_collection.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/bit_array.h"
#include "shared/profile/cloud_id.h"

namespace tamrows::configs {

class ISceneAccessToken;
class SceneData;

// The player's progress of one scene, as the scene, clear and respawn rules read and change it. The
// scenes module owns the records and gives them to the rules; the rules change only the record
// they are given.
class SceneProgress {
public:
    // One bit per scene object id: set when the object is cleared (removed from the scene).
    SceneIdBitArray cleared;
    // Per object in progress: the energy already spent on an obstacle being cleared, or an
    // interactable object's own value (a simple production's start time).
    SceneIdCollection<std::int32_t> odata;
    // Per respawnable object, the time from which it may come back.
    SceneIdCollection<korv::Timestamp> respawnObjects;
    // The cell where the avatar stands; below 1: the grid's avatar spawn cell.
    CloudId avatarPos{};
    // The scene this record belongs to; set by the scenes module from the record's key, not stored.
    std::shared_ptr<SceneData> config;
    // When the home scene's object respawn last ran on this record.
    korv::Timestamp lastRespawn;
    // The scene's fuel production; present when the scene config has one.
    std::shared_ptr<FuelProductionBuilding> fuelProduction;
    // The access grant through which the scene was entered (a scene-access node); none for home
    // scenes.
    std::shared_ptr<GameItemComponent> access;

    // `access` as the token that gave access to the scene; null without one, or when the grant is
    // not a token.
    ISceneAccessToken* accessToken() const noexcept;

    BOOST_DESCRIBE_CLASS(SceneProgress, (), (cleared, odata, respawnObjects, avatarPos, config, lastRespawn, fuelProduction, access), (), ())
};

}  // namespace tamrows::configs
