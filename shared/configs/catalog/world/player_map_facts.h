#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/scene_id.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

class PlayerNonPersistentEntityData;
class UpgradeDecorData;

// The charge record of a placed decor (the player map's object extra): charges left, and the
// reference time of the charge timer.
struct PlayerMapObjectExtra {
    std::int32_t charges = 0;
    korv::Timestamp time;
    BOOST_DESCRIBE_CLASS(PlayerMapObjectExtra, (), (charges, time), (), ())
};

// The map fox's record: the start of its cooldown and the bonus charges bought and not yet used.
struct PlayerMapFox {
    korv::Timestamp timer;
    std::int32_t charges = 0;
    BOOST_DESCRIBE_CLASS(PlayerMapFox, (), (timer, charges), (), ())
};

// What the entity rules read and change of the player's "PlayerMap" module, which sits above the
// configuration model and implements this interface; the rules find it through the profile by the
// module's name. The profile's thread, inside the current profile.
class IPlayerMapFacts {
public:
    virtual ~IPlayerMapFacts() = default;

    // Whether an object is placed under the home-scene id.
    virtual bool IsPlaced(SceneId id) const = 0;
    // How many placed objects have the entity config `type`.
    virtual std::int32_t CountOfType(korv::ItemId type) const = 0;
    // How many awards of the entity wait to be placed.
    virtual std::int32_t PendingAwards(const PlayerNonPersistentEntityData& entity) const = 0;
    // Appends a pending award of the entity with the charges (-1: the config's own).
    virtual void AddObjectAward(const PlayerNonPersistentEntityData& entity, std::int32_t charges) = 0;
    // The stored upgrade state of the decor kind; false when it has none.
    virtual bool TryGetUpgradeState(const UpgradeDecorData& decor, std::int32_t& state) const = 0;
    // Stores the upgrade state of the decor kind (the module refuses a lower state).
    virtual void UpdateUpgradeDecor(const UpgradeDecorData& decor, std::int32_t state) = 0;

    // The current profile's "PlayerMap" module, taken read-only, as these facts; null without a
    // current profile, when no module of that name is registered or it does not provide them (a
    // profile without them has nothing placed).
    static const IPlayerMapFacts* Current();
    // The same module taken for writing; null as for Current.
    static IPlayerMapFacts* CurrentForUpdate();
};

}  // namespace tamrows::configs
