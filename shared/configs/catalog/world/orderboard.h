#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {


// The kind of an order on the board.
enum class OrderType : std::int32_t { Normal = 0, Special = 1, Quest = 2, Ads = 3 };
BOOST_DESCRIBE_ENUM(OrderType, Normal, Special, Quest, Ads)

// A source of orders for the board.
class OrderboardGenerator : public GameItemComponent {
public:
    std::string editorName;

    std::string displayName() const override { return editorName; }
    // The type of the orders this generator builds; Normal in the base.
    virtual OrderType orderType() const { return OrderType::Normal; }

    BOOST_DESCRIBE_CLASS(OrderboardGenerator, (GameItemComponent), (editorName), (), ())
};

// Builds orders from the items available to the player, slot by slot.
class RegularOrderGenerator : public OrderboardGenerator {
public:
    // How one slot chooses its items.
    struct SlotData {
        std::int32_t itemCount = 0;
        IntRange difficulty;
        bool preferRecentItems = false;
        bool preferInventoryItems = false;
        BOOST_DESCRIBE_CLASS(SlotData, (), (itemCount, difficulty, preferRecentItems, preferInventoryItems), (), ())
    };

    // How many different items an order asks for, both ends included.
    IntRange totalItemCount;
    std::vector<SlotData> slots;
    // The count range of an item, by item difficulty (clamped into the array).
    std::vector<IntRange> itemContPerDifficulty;
    // The random bonus fraction added to the money and experience of an order.
    FloatRange rewardBonus;
    // Used when this generator cannot build an order.
    std::shared_ptr<OrderboardGenerator> fallback;

    BOOST_DESCRIBE_CLASS(RegularOrderGenerator, (OrderboardGenerator),
                         (totalItemCount, slots, itemContPerDifficulty, rewardBonus, fallback), (), ())
};

// Wraps another generator's order and adds awards, by player level.
class SpecialOrderGenerator : public OrderboardGenerator {
public:
    struct SpecialOrderLevelGroup {
        std::shared_ptr<OrderboardGenerator> source;
        std::vector<ItemStack> specialAwards;
        BOOST_DESCRIBE_CLASS(SpecialOrderLevelGroup, (), (source, specialAwards), (), ())
    };

    // Keyed by player level.
    std::vector<Dependency<SpecialOrderLevelGroup>> levelGroups;

    OrderType orderType() const override { return OrderType::Special; }

    BOOST_DESCRIBE_CLASS(SpecialOrderGenerator, (OrderboardGenerator), (levelGroups), (), ())
};

// An order paid by watching an advertisement.
class AdsOrderGenerator : public OrderboardGenerator {
public:
    std::shared_ptr<AdvertisementData> adsPlacement;

    OrderType orderType() const override { return OrderType::Ads; }

    BOOST_DESCRIBE_CLASS(AdsOrderGenerator, (OrderboardGenerator), (adsPlacement), (), ())
};

// The board settings from a player level up.
struct OrderPerLevelConfiguration {
    // How many orders of one generator the board should hold at least and at most.
    struct OrderTypeLimits {
        std::shared_ptr<OrderboardGenerator> type;
        std::int32_t min = 0;
        std::int32_t max = 0;
        BOOST_DESCRIBE_CLASS(OrderTypeLimits, (), (type, min, max), (), ())
    };

    std::int32_t level = 0;
    // Orders on the board from this level.
    std::int32_t totalOrders = 0;
    std::vector<OrderTypeLimits> limits;

    BOOST_DESCRIBE_CLASS(OrderPerLevelConfiguration, (), (level, totalOrders, limits), (), ())
};

// The order board (one loaded); its elements are the generators.
class OrderboardData : public GameItemContainer<OrderboardGenerator> {
public:
    // A fixed order (the first orders of a new player).
    struct FirstOrder {
        std::vector<ItemStack> required;
        std::vector<ItemStack> award;
        BOOST_DESCRIBE_CLASS(FirstOrder, (), (required, award), (), ())
    };

    // The cooldown after the player discards an order.
    korv::Duration resetCooldown;
    // By ascending level; the last entry not above the player's level is in force.
    std::vector<OrderPerLevelConfiguration> levelConfiguration;
    // A special order follows every this many collected orders.
    std::int32_t ordersForSpecial = 0;
    std::shared_ptr<OrderboardGenerator> specialGenerator;
    std::shared_ptr<OrderboardGenerator> adsGenerator;
    // Multiplies the item counts of regular orders, keyed by player level.
    std::vector<Dependency<float>> levelItemCountMultiplier;
    std::shared_ptr<OrderMultiplierAdvantage> advantage;

    // The order board of the loaded configuration (the last loaded one); null before loading.
    static std::shared_ptr<OrderboardData> Instance();

    BOOST_DESCRIBE_CLASS(OrderboardData, (GameItemContainer<OrderboardGenerator>),
                         (resetCooldown, levelConfiguration, ordersForSpecial, specialGenerator, adsGenerator,
                          levelItemCountMultiplier, advantage),
                         (), ())
};

}  // namespace tamrows::configs
