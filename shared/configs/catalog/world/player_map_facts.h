#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/scene_id.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

// The charge state of a charged decoration on the player's map: uses left and the start of the
// current charge cooldown.
struct PlayerMapObjectExtra {
    std::int32_t charges = 0;
    korv::Timestamp time;
    BOOST_DESCRIBE_CLASS(PlayerMapObjectExtra, (), (charges, time), (), ())
};

// One owned object of the home map: its entity config, position, rotation step and charge state
// (null when it has none).
struct PlayerMapObject {
    korv::ItemId id = korv::ItemId::None;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t r = 0;
    std::shared_ptr<PlayerMapObjectExtra> extra;
    BOOST_DESCRIBE_CLASS(PlayerMapObject, (), (id, x, y, r, extra), (), ())
};

// A placeable object awarded and waiting to be placed, with the charges it comes with (-1: the
// config's own).
struct PlayerMapObjectAward {
    std::shared_ptr<PlayerNonPersistentEntityData> obj;
    std::int32_t charges = 0;
    BOOST_DESCRIBE_CLASS(PlayerMapObjectAward, (), (obj, charges), (), ())
};

// What the world rules ask of the player's PlayerMap module: the owned objects, removing one, and
// the pending object awards. The module sits above the configuration model and implements this
// interface; rules find it through the profile by the module's name "PlayerMap". Inside requests,
// on the profile's thread.
class IPlayerMapFacts {
public:
    virtual ~IPlayerMapFacts() = default;

    // The owned objects with their scene ids, in the map's iteration order (a copy: the caller may
    // change the map while it walks them).
    virtual std::vector<std::pair<SceneId, PlayerMapObject>> Objects() const = 0;
    // Removes the owned object; nothing when there is none under that id.
    virtual void DeleteObject(SceneId sceneId) = 0;
    // The pending object awards in award order, for reading and changing.
    virtual std::vector<PlayerMapObjectAward>& awards() = 0;

    // The current profile's "PlayerMap" module as these facts, taken read-only or for writing
    // (marked changed); null without a current profile, when no module of that name is
    // registered, or when the registered one does not provide them (a profile without them has an
    // empty map).
    static IPlayerMapFacts* Current(bool readOnly = true);
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::PlayerMapObjectExtra> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::PlayerMapObject> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::PlayerMapObjectAward> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
