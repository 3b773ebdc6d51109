#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/scene_id.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

// The entity configs name these records and the records name them; the entity header includes
// this one.
class HomeSceneData;
class PlayerNonPersistentEntityData;
class TileableData;
class UpgradeDecorData;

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

// The map fox's record: the start of its cooldown and the bonus charges bought and not yet used.
struct PlayerMapFox {
    korv::Timestamp timer;
    std::int32_t charges = 0;
    BOOST_DESCRIBE_CLASS(PlayerMapFox, (), (timer, charges), (), ())
};

// What the world rules ask of the player's PlayerMap module: the owned objects, removing one, the
// pending object awards and the upgrade-decor states. The module sits above the configuration
// model and implements this interface; rules find it through the profile by the module's name
// "PlayerMap". Inside requests, on the profile's thread.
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
    // Places the initial objects of the home scene (the new-player setup). The default raises
    // NotSupportedException, so the objects are never skipped silently.
    virtual void SpawnInitialObjects(bool force, const HomeSceneData& homeScene);
    // The module's validation after a change of the home; nothing by default.
    virtual void Validate();
    // The stored upgrade state of the decor kind; false when it has none (the default: a map that
    // keeps no states).
    virtual bool TryGetUpgradeState(const UpgradeDecorData& decor, std::int32_t& state) const;
    // Stores the upgrade state of the decor kind (the module refuses a lower state). The default
    // raises NotSupportedException, so a state is never dropped silently.
    virtual void UpdateUpgradeDecor(const UpgradeDecorData& decor, std::int32_t state);
    // Stores the owned object under the id (replacing one there, marking the module changed). The
    // default raises NotSupportedException, so a change is never dropped silently.
    virtual void SetObject(SceneId sceneId, const PlayerMapObject& object);
    // The decor kinds with a stored upgrade state and their states, in the map's order; none by
    // default (a map that keeps no states).
    virtual std::vector<std::pair<std::shared_ptr<UpgradeDecorData>, std::int32_t>> UpgradedDecors() const;
    // How many positions of the tileable the player has placed; 0 by default (a map that keeps
    // no tileables).
    virtual std::int32_t TileablePositionCount(const TileableData& tileable) const;

    // Whether an object is owned under the scene id.
    bool IsPlaced(SceneId id) const;
    // How many owned objects have the entity config `type`.
    std::int32_t CountOfType(korv::ItemId type) const;
    // How many pending awards name the entity.
    std::int32_t PendingAwards(const PlayerNonPersistentEntityData& entity);
    // Appends a pending award of the entity with the charges (-1: the config's own).
    void AddObjectAward(const PlayerNonPersistentEntityData& entity, std::int32_t charges);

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
template <>
struct korv::SerializationTraits<tamrows::configs::PlayerMapFox> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
