#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/core/bundler_image_utils.h"
#include "shared/framework/configloader/data_asset.h"

namespace tamrows::client {

// A resource of a mini-game level, a data asset of the level's content: its icon on the HUD and on
// flying reward icons, whether it is a booster (an item of the main game the player brings into
// the level, whose count in the level includes the player's inventory through the bridge), and
// the main-game stack it stands for as one award line ("" when it has no main-game value). Read
// only once loaded; main thread.
class MinigameResource : public korv::DataAsset {
public:
    SpriteReference icon;
    bool isBooster = false;
    std::string mainGameConversion;

    BOOST_DESCRIBE_CLASS(MinigameResource, (korv::DataAsset), (icon, isBooster, mainGameConversion), (), ())
};

// An amount of one level resource. Resources compare by identity (the same asset).
struct MinigameItemStack {
    std::shared_ptr<const MinigameResource> resource;
    std::int32_t amount = 0;

    // The same resource.
    bool ResourceEqual(const MinigameItemStack& other) const { return resource == other.resource; }
    // The same resource and the same amount.
    bool EqualWithAmount(const MinigameItemStack& other) const {
        return ResourceEqual(other) && amount == other.amount;
    }

    BOOST_DESCRIBE_STRUCT(MinigameItemStack, (), (resource, amount))
};

}  // namespace tamrows::client
