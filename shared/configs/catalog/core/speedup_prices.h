#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_data.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/source_tag.h"

namespace tamrows::configs {

// The timed activities that can be finished early; indexes GlobalConfigs.speedupTypes.
enum class SpeedupType : std::int32_t {
    Invalid = -1,
    Farm = 0,
    Craft = 1,
    OrderboardCooldown = 2,
    Animal = 3,
    ExpeditionCraft = 4,
    PlaneCooldown = 5,
    Party = 6,
    Fireplace = 7,
    GameEvent = 8,
    ResearchStation = 9,
    Trader = 10,
    Respawnable = 11,
};
BOOST_DESCRIBE_ENUM(SpeedupType, Invalid, Farm, Craft, OrderboardCooldown, Animal, ExpeditionCraft, PlaneCooldown, Party, Fireplace,
                    GameEvent, ResearchStation, Trader, Respawnable)

// One cash price bracket: up to `timeLimit` of remaining time, one cash removes `timeForCash`.
// Packed as two 32-bit words in this order.
struct SpeedupDynamicPrice {
    korv::Duration timeLimit;
    korv::Duration timeForCash;
    friend bool operator==(const SpeedupDynamicPrice&, const SpeedupDynamicPrice&) = default;
};
BOOST_DESCRIBE_STRUCT(SpeedupDynamicPrice, (), (timeLimit, timeForCash))

// The speed-up settings of one SpeedupType: the item that can pay it (none: items cannot), the
// time one such item skips, and the brackets that replace the default ones when non-empty.
struct SpeedupTypeInfo {
    std::shared_ptr<ItemData> speedupItem;
    korv::Duration speedupTime;
    std::vector<SpeedupDynamicPrice> overridePrices;
};
BOOST_DESCRIBE_STRUCT(SpeedupTypeInfo, (), (speedupItem, speedupTime, overridePrices))

// A timed activity that can be finished early: its source tag goes into the spend transaction.
// Implemented by the configs whose timers the player may skip. Read-only.
class ISpeedupable : public ISourceTag {
public:
    // When 1 or more, paying with items costs that many items per unit instead of a count by the
    // time left.
    virtual std::int32_t fixedSpeedupCost() const = 0;

    // The shared value whose source tag is none/0/0 and whose fixedSpeedupCost is 1.
    static const ISpeedupable& Empty();
};

// The cash price of a speed-up by brackets in ascending timeLimit order, for `remaining` time left.
struct SpeedupPrice {
    // 0 when nothing remains; beyond the last bracket, the price of all brackets.
    std::int32_t cash = 0;
    // How long from now until the price first drops (the time left then costs one cash less, or
    // falls into a cheaper bracket); negative when it never changes while the timer runs down
    // through the table (nothing left, or time beyond the table).
    korv::Duration nextDropIn = korv::Duration(-1);

    // The price of `remaining` by the brackets. Pure.
    static SpeedupPrice Of(std::span<const SpeedupDynamicPrice> brackets, korv::Duration remaining) noexcept;
    // The remaining time `cash` removes by the brackets (the price's inverse); 365 days once the
    // brackets are exhausted. Pure.
    static korv::Duration TimeFor(std::span<const SpeedupDynamicPrice> brackets, std::int32_t cash) noexcept;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SpeedupDynamicPrice)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SpeedupType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SpeedupTypeInfo)
