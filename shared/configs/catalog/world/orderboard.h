#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/requirement.h"
#include "shared/profile/value_range.h"

namespace tamrows {
class Order;
class Orderboard;
}  // namespace tamrows

namespace tamrows::configs {

class ItemData;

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
    // Builds an order for the board into `order`; false when it cannot, and the caller then tries
    // its next source. The base builds none (null and false). Profile random generator.
    virtual bool TryGenerateOrder(Orderboard& orderboard, std::shared_ptr<Order>& order) const;
    // This generator as its owner's element (null when it is no element of its owner).
    std::shared_ptr<OrderboardGenerator> SharedFromOwner() const;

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

    // Picks the items slot by slot from the items cache's order-board items of the player's level,
    // sorts them by difficulty, draws their counts and the money and experience awards.
    bool TryGenerateOrder(Orderboard& orderboard, std::shared_ptr<Order>& order) const override;
    // x.difficulty - y.difficulty: the sort of an order's items.
    static std::int32_t Compare(const ItemData& x, const ItemData& y);
    // The order of `fallback`, marked as this generator's; null and false without one or when it
    // fails.
    bool Fallback(Orderboard& orderboard, std::shared_ptr<Order>& order) const;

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
    // The order of the level group in force's source, marked as this generator's, with the
    // group's specialAwards after its award; null and false without a group or when the source
    // fails.
    bool TryGenerateOrder(Orderboard& orderboard, std::shared_ptr<Order>& order) const override;

    BOOST_DESCRIBE_CLASS(SpecialOrderGenerator, (OrderboardGenerator), (levelGroups), (), ())
};

// An order paid by watching an advertisement.
class AdsOrderGenerator : public OrderboardGenerator {
public:
    std::shared_ptr<AdvertisementData> adsPlacement;

    OrderType orderType() const override { return OrderType::Ads; }
    // Always sets an order of this generator paying the placement's rewards and asking nothing;
    // true when the placement is available to the player and no order on the board is an Ads one.
    bool TryGenerateOrder(Orderboard& orderboard, std::shared_ptr<Order>& order) const override;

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
class OrderboardData : public GameItemContainer<OrderboardGenerator>, public ISpeedupable {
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

    // Order cooldowns are paid for one item per order.
    std::int32_t fixedSpeedupCost() const override { return 1; }
    // The item's own source tag.
    std::optional<std::string> sourceType() const override { return GameItem::sourceType(); }
    std::int32_t sourceId() const override { return GameItem::sourceId(); }
    std::int32_t sourceExtra() const override { return GameItem::sourceExtra(); }
    // The requirement of the new-player step OrderboardSpecialOrder: special orders count down
    // only while it is met.
    Requirement specialOrderRequirememt() const;
    // The entry of levelConfiguration in force for the player's level; null below the first.
    const OrderPerLevelConfiguration* LevelConfigurationAt(std::int32_t level) const;
    // A regular order: during a new-player experience the experience's first orders in turn (by
    // the board's totalOrders, no generator); else the limits of `levelConfig` (null: the entry in
    // force) walked from the last: the first below its minimum that builds an order gives it
    // through CheckSameOrder; otherwise one of those below their maximum, by reservoir sampling
    // (profile random generator), or the first entry, gives its order as it is, or an empty order.
    // Fails with the shared-logic error when no level configuration applies.
    std::shared_ptr<Order> GenerateOrder(Orderboard& orderboard, const OrderPerLevelConfiguration* levelConfig) const;
    // The special generator's order when it builds one, else GenerateOrder(orderboard, null).
    std::shared_ptr<Order> GenerateSpecialOrder(Orderboard& orderboard) const;
    // The advertisement generator's order when it builds one, else GenerateOrder(orderboard, null).
    std::shared_ptr<Order> GenerateAdsOrder(Orderboard& orderboard) const;
    // The order itself when it asks nothing or equals no order on the board; otherwise, while an
    // equal order is on the board, the first required stack's amount rises by 1 and each award
    // stack by its item's orderMoney (Money) or orderExp (Experience); stops when the first
    // required stack names no item.
    static std::shared_ptr<Order> CheckSameOrder(const Orderboard& board, std::shared_ptr<Order> order);
    // Whether a non-null order on the board has requirements equal to `order`'s.
    static bool HasSameOrder(const Orderboard& board, const Order& order);
    // advantage's multiplier while the advantage is available, else 1.
    float GetAdvantageMultiplier() const;

    BOOST_DESCRIBE_CLASS(OrderboardData, (GameItemContainer<OrderboardGenerator>),
                         (resetCooldown, levelConfiguration, ordersForSpecial, specialGenerator, adsGenerator,
                          levelItemCountMultiplier, advantage),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::Dependency<tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AdsOrderGenerator)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::OrderboardGenerator>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OrderPerLevelConfiguration)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OrderPerLevelConfiguration::OrderTypeLimits)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OrderType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OrderboardData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OrderboardData::FirstOrder)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OrderboardGenerator)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RegularOrderGenerator)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RegularOrderGenerator::SlotData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SpecialOrderGenerator)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SpecialOrderGenerator::SpecialOrderLevelGroup)
