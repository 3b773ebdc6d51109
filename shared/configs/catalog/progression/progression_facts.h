#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/framework/core/timestamp.h"
#include "shared/profile/bit_array.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

// What the progression configs read of the feature modules that keep the player's bonus, loyalty,
// friends, relations and clothing state. Those modules sit above the configuration model and
// implement these interfaces; the rules find each through the profile by the module's name
// ("ComebackBonus", "TamrowerBonus", "Friends", "Relations", "Roleplaying"), so they never depend
// on the modules. A profile whose module of that name is not registered, or does not provide the
// facts, answers as a fresh player (the static Of and Current give null). Read-only; the profile's
// thread.

// The "ComebackBonus" module.
class IComebackFacts {
public:
    virtual ~IComebackFacts() = default;
    // How many comeback rewards the player has collected.
    virtual std::int32_t CollectedRewardsCount() const = 0;

    // The profile's module as these facts, or null (see above).
    static const IComebackFacts* Of(korv::Profile& profile);
    // The same for the current profile; null without one.
    static const IComebackFacts* Current();
};

// The "TamrowerBonus" module.
class ITamrowerFacts {
public:
    virtual ~ITamrowerFacts() = default;
    // The player's Tamrower points.
    virtual std::int32_t points() const = 0;
    // One bit per step whose reward was collected.
    virtual const BitArray& collectedRewards() const = 0;
    // When the periodic gift was last collected; null before the first.
    virtual korv::Timestamp lastGiftCollected() const = 0;

    static const ITamrowerFacts* Of(korv::Profile& profile);
    static const ITamrowerFacts* Current();
};

// The "Friends" module.
class IFriendsFacts {
public:
    virtual ~IFriendsFacts() = default;
    // The ids of the player's invitees.
    virtual const std::vector<std::string>& invited() const = 0;
    // When the player last opened an invitation.
    virtual korv::Timestamp lastInviteClick() const = 0;

    static const IFriendsFacts* Of(korv::Profile& profile);
    static const IFriendsFacts* Current();
};

class CharacterRelation;
class CharacterRelationsData;

// The "Relations" module.
class IRelationsFacts {
public:
    virtual ~IRelationsFacts() = default;
    // The player's fame level: an index into RelationsData.fameLevels, from 0.
    virtual std::int32_t fameLevel() const = 0;
    // The player's record of the character, or null while its relations have not started. A module
    // that keeps no records answers null.
    virtual const CharacterRelation* Relation(const CharacterRelationsData& character) const {
        (void)character;
        return nullptr;
    }
    // Every record, in the module's order; empty for a module that keeps none.
    virtual std::vector<const CharacterRelation*> Relations() const { return {}; }

    static const IRelationsFacts* Of(korv::Profile& profile);
    static const IRelationsFacts* Current();
};

class ClothingData;
enum class ClothingGroupType : std::int32_t;

// The "Roleplaying" module: the player's wardrobe, owned patterns and the clothes the avatar wears.
class IRoleplayingFacts {
public:
    virtual ~IRoleplayingFacts() = default;
    // Whether the player owns the clothing: in the wardrobe, or available at once as an
    // auto-unlocked clothing without a pattern.
    virtual bool UserHasClothes(const ClothingData& clothing) const = 0;
    // The clothing the avatar wears in the group; null when it wears none there.
    virtual std::shared_ptr<ClothingData> WornClothing(ClothingGroupType group) const = 0;
    // Whether the player owns the clothing's pattern.
    virtual bool UserHasPattern(const ClothingData& pattern) const = 0;

    static const IRoleplayingFacts* Of(korv::Profile& profile);
    static const IRoleplayingFacts* Current();
};

class OnlineBonusStartup;

// The "OnlineBonus" module: the running or last online bonus.
class IOnlineBonusFacts {
public:
    virtual ~IOnlineBonusFacts() = default;
    // The start-up of the current or last bonus; null before the first.
    virtual const OnlineBonusStartup* startup() const = 0;
    // When the running bonus ends; null when none runs.
    virtual korv::Timestamp endTime() const = 0;
    // How often the start-up has been started in a row.
    virtual std::int32_t totalStartCount() const = 0;

    static const IOnlineBonusFacts* Of(korv::Profile& profile);
    static const IOnlineBonusFacts* Current();
};

}  // namespace tamrows::configs
