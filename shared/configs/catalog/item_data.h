#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// Declared with the expeditions and the new-player experience, above this library; the two order
// gate fields below are described by that library (RegisterCoreConfigs).
class ExpeditionNode;
class NewPlayerExperienceConfig;
enum class NewPlayerExperienceProgression : std::int32_t;

// An inventory item: its prices, availability by player level and use in orders, the plane and
// the trader.
class ItemData : public GameItem {
public:
    // Where else the item can be obtained (shown to the player).
    enum class ExtraSource : std::int32_t {
        None = 0,
        Orderboard = 1,
        ChestsOnScene = 2,
        Plane = 3,
        Bank = 4,
        Labyrinth = 5,
        Expedition = 6,
        GoldenKey = 7,
    };

    korv::localization::Lkey<> description;
    float cashCost = 0.0f;
    std::int32_t sellCost = 0;
    ExtraSource extraSource = ExtraSource::None;
    // The last player level at which the item is available; 0 for no limit.
    std::int32_t maxLevel = 0;
    // The item's weight when orders are generated.
    std::int32_t difficulty = 0;
    bool appearsInOrderboard = false;
    std::int32_t orderMoney = 0;
    std::int32_t orderExp = 0;
    // When not None (0), the step whose expedition node gates the item in orders.
    NewPlayerExperienceProgression npeOrderPrerequisite{};
    // The node that gates the item in orders when no step is given.
    std::shared_ptr<ExpeditionNode> orderPrerequisite;
    // The player level from which the order gate no longer applies (0: never).
    std::int32_t orderSafeLevel = 0;
    bool hideFromInventory = false;
    bool appearsInPlane = false;
    bool appearsInTrader = false;

    // The player level from which the item is available.
    std::int32_t rawLevel() const noexcept { return level; }
    // The count of this item in the current profile's inventory (IInventoryFacts, so the catalog
    // needs nothing of the economy above it). Throws NullReferenceException without a current
    // profile.
    std::int32_t inventoryCount() const;
    // False above a non-zero maxLevel; otherwise whether the level reaches the item's level.
    bool AvailableAtLevel(std::int32_t playerLevel) const noexcept {
        if (maxLevel != 0 && maxLevel < playerLevel) return false;
        return playerLevel >= level;
    }

    // The rules below read the new-player experience and the expedition nodes, which sit above
    // this library: they are defined with the world configs, so only code above those calls them.

    // As above, but with an experience (null: none) the level must reach the level the experience
    // gives the item (its item-level override, the item's own level by default).
    bool AvailableAtLevel(std::int32_t playerLevel, const NewPlayerExperienceConfig* npe) const;
    // AvailableAtLevel with the current player's level (the inventory, read-only) and the scenes
    // module's experience in effect.
    bool AvailableAtCurrentLevel() const;
    // Whether orders may ask for the item now. The gating node is the node of
    // npeOrderPrerequisite's step when that is not None, else orderPrerequisite. No gating node:
    // true. With useSafeLevel, once the player's level reaches a positive orderSafeLevel: true.
    // Otherwise whether the gating node is completed.
    bool SafeForGeneratingInOrder(bool useSafeLevel) const;

private:
    std::int32_t level = 0;

public:
    BOOST_DESCRIBE_NESTED_ENUM(ExtraSource, None, Orderboard, ChestsOnScene, Plane, Bank, Labyrinth, Expedition, GoldenKey)
    BOOST_DESCRIBE_CLASS(ItemData, (GameItem),
                         (description, cashCost, sellCost, extraSource, maxLevel, difficulty, appearsInOrderboard, orderMoney,
                          orderExp, orderSafeLevel, hideFromInventory, appearsInPlane, appearsInTrader),
                         (), (level))

};

// A package: one unit expands to its contents.
class PackageItem : public GameItem {
public:
    ItemStack contents;

    BOOST_DESCRIBE_CLASS(PackageItem, (GameItem), (contents), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ItemData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ItemData::ExtraSource)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PackageItem)
