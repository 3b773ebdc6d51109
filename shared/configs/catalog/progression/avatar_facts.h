#pragma once

#include <memory>
#include <vector>

#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/timestamp.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

// What the clothing rules read and change of the "Roleplaying" module: the avatar's body type, the
// wardrobe and the patterns, and the clothing collection that is current for the player. The module
// sits above the configuration model and implements this beside IRoleplayingFacts; the rules find
// it by the module's name. Without it (no current profile, no such module, or a module without
// these facts) the rules answer as for a fresh player and an award fails instead of being lost.
// The profile's thread.
class IAvatarFacts {
public:
    virtual ~IAvatarFacts() = default;
    // The body type of the avatar the player wears.
    virtual AvatarBody::Gender avatarGender() const = 0;
    // The clothes owned in the wardrobe (patterns false) or as patterns (true), in order.
    virtual const std::vector<std::shared_ptr<ClothingData>>& ownedClothes(bool patterns) const = 0;
    // Appends the clothing to the wardrobe or the patterns.
    virtual void AddOwnedClothes(bool patterns, std::shared_ptr<ClothingData> clothing) = 0;
    // The start of the clothing-shop set that is current for the player (null for none), and
    // whether its reward was collected or it counted as done.
    virtual korv::Timestamp curCollection() const = 0;
    virtual bool curCompleted() const = 0;

    // The current profile's module as these facts, read-only or for writing; null (see above).
    static const IAvatarFacts* Current();
    static IAvatarFacts* CurrentForUpdate();
};

}  // namespace tamrows::configs
