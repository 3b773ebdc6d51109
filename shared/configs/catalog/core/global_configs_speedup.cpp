/*
 * Prices the early finish of a timer and charges for it in cash or items. The brackets come from
 * GetSpeedupPrices, and SpeedupPrice turns them into cash or time. Speedup works out the price
 * first, and the sign of cash then selects a cash payment, a refusal or a payment in items.
 */
#include "shared/configs/catalog/core/global_configs.h"

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/economy/inventory.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

std::int32_t GlobalConfigs::SpeedupCash(SpeedupType type, korv::Timestamp time, korv::Timestamp& speedupCostNextChange) const {
    // The clock is read once, so the time left and the next price change are measured from the
    // same instant. A negative nextDropIn means that no drop is to come.
    const korv::Timestamp now = korv::Timestamp::Now();
    const SpeedupPrice price = SpeedupPrice::Of(GetSpeedupPrices(type), time - now);
    speedupCostNextChange = price.nextDropIn < korv::Duration::Zero ? korv::Timestamp::Never : now + price.nextDropIn;
    return price.cash;
}

std::int32_t GlobalConfigs::SpeedupCash(SpeedupType type, korv::Timestamp time) const {
    korv::Timestamp ignored;
    return SpeedupCash(type, time, ignored);
}

korv::Duration GlobalConfigs::SpeedupTime(SpeedupType type, std::int32_t cash) const {
    return SpeedupPrice::TimeFor(GetSpeedupPrices(type), cash);
}

ItemStack GlobalConfigs::GetSpeedupItemCost(SpeedupType type, const ISpeedupable& data, korv::Duration timeLeft,
                                            std::int32_t count) const {
    const SpeedupTypeInfo& info = GetSpeedupInfo(type);
    if (!info.speedupItem) return ItemStack::None;
    const std::int32_t fixed = data.fixedSpeedupCost();
    // A fixed cost of 3 with count 2 gives 6 items. Without a fixed cost, count plays no part: 25
    // minutes left at a speedupTime of 10 minutes gives 3 items.
    const std::int32_t items = fixed >= 1 ? korv::WrapMul(count, fixed) : timeLeft.DivideRoundUp(info.speedupTime.value);
    return ItemStack::Item(info.speedupItem.get(), items);
}

void GlobalConfigs::Speedup(SpeedupType type, korv::Timestamp end, std::int32_t cash, const ISpeedupable& data) const {
    const std::int32_t price = SpeedupCash(type, end);
    if (price == 0) return;
    const TransactionInfo info(&TransactionSource::Speedup, static_cast<korv::ItemId>(data.sourceId()), data.sourceExtra());
    if (cash >= 1) {
        // The whole offer is charged, not the price: at a price of 30, an offer of 50 spends 50
        // and an offer of 20 throws.
        const ItemStack offered = ItemStack::Cash(cash);
        if (price > cash) throw NotEnoughResourcesException(offered, Inventory::InstanceReadonly().cash());
        info.Spend(offered);
        return;
    }
    if (cash == 0) throw korv::NotReadyException(end);
    const ItemStack cost = GetSpeedupItemCost(type, data, end.TimeLeft(), 1);
    // Spending nothing would finish the timer for free: a type without a speed-up item is not
    // paid with items.
    if (!cost.exists()) throw NotEnoughResourcesException();
    info.Spend(cost);
}

}  // namespace tamrows::configs
