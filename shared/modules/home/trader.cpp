/*
 * Runs the trader's visits: it creates orders and reward slots, takes payment for filled orders,
 * pays the slots reached and decides when the trader leaves. GenerateTrader starts a visit;
 * completing or cancelling first checks the order, then updates a counter, and then asks whether a
 * reward is still reachable to choose between a replacement order and departure. The departure
 * time carries the whole schedule, since both the presence of a trader and the next arrival are
 * derived from it.
 */
#include "shared/modules/home/trader.h"

#include <algorithm>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/detail/loaded_config.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::ItemStack;
using configs::TraderData;

namespace {

TraderData& RequireTrader() { return *detail::RequireLoaded<TraderData>("trader"); }

}  // namespace

// Without a loaded configuration the cooldown counts as zero, whereas the requests go through
// RequireTrader.
korv::Timestamp Trader::NextTraderArriveTime() const {
    const TraderData* config = TraderData::Instance();
    return departure + (config ? config->cooldown : korv::Duration::Zero);
}

bool Trader::HasMoreRewards() const {
    if (!rewards) return false;
    // With slots 2 and 5, 6 orders in total and 2 filled, one cancellation offers 5 and keeps slot
    // 5 reachable; a second offers 4 and does not. The counters must be updated before this is
    // asked.
    const std::int32_t offered = korv::WrapSub(RequireTrader().totalOrderCount, cancelled);
    return std::any_of(rewards->begin(), rewards->end(), [&](const std::shared_ptr<TraderReward>& reward) {
        return reward && reward->slot > filled && reward->slot <= offered;
    });
}

// The orders must already exist, since the optional is dereferenced unchecked; an id outside them
// throws from at().
void Trader::RegenerateOrder(std::int32_t k) {
    const TraderData& config = RequireTrader();
    std::vector<std::shared_ptr<TraderOrder>>& open = *orders;
    std::shared_ptr<TraderOrder>& slot = open.at(static_cast<std::size_t>(k));
    // Cleared first so that the old order is neither counted among the others nor seen by
    // GenerateOrder.
    slot = nullptr;
    const auto others = static_cast<std::int32_t>(std::count_if(open.begin(), open.end(), [](const auto& order) { return order != nullptr; }));
    const std::int32_t remaining = korv::WrapSub(korv::WrapSub(korv::WrapSub(config.totalOrderCount, filled), cancelled), others);
    if (remaining >= 1) open[static_cast<std::size_t>(k)] = config.GenerateOrder(open, difficultiesLeft);
}

std::shared_ptr<TraderOrder> Trader::RequireOpenOrder(std::int32_t k) const {
    // Departure is checked first, so after the visit even an empty or out-of-range id reports that
    // the trader left.
    if (!hasActive()) korv::RequestBase<void>::Fail("Trader already departed");
    if (!orders || k < 0 || static_cast<std::size_t>(k) >= orders->size()) throw korv::IndexOutOfRangeException();
    std::shared_ptr<TraderOrder> order = (*orders)[static_cast<std::size_t>(k)];
    if (!order) korv::RequestBase<void>::Fail("Empty order");
    return order;
}

void Trader::GenerateTrader::FillDifficultyList(const std::vector<std::int32_t>& counts, std::vector<std::int32_t>& target) {
    target.clear();
    // A negative count is taken as zero; cast directly to an unsigned size it would become a huge
    // one.
    for (std::size_t i = 0; i < counts.size(); ++i) target.insert(target.end(), static_cast<std::size_t>(std::max(counts[i], 0)), static_cast<std::int32_t>(i));
}

void Trader::GenerateTrader::Process(Trader& module) {
    const TraderData& config = RequireTrader();
    if (!module.NextTraderArriveTime().Passed()) Fail("New trader is not ready");
    module.filled = 0;
    module.cancelled = 0;
    module.difficultiesLeft.clear();
    std::vector<std::shared_ptr<TraderOrder>> next;
    // A null departure marks a profile that has had no trader yet. It must be read before the new
    // departure is set below.
    if (module.departure.IsNull()) {
        for (const ItemStack& stack : config.firstOrders) {
            auto order = std::make_shared<TraderOrder>();
            order->item = stack.item();
            order->count = stack.amount;
            next.push_back(std::move(order));
        }
        FillDifficultyList(config.firstOrdersDifficultiesRemaining, module.difficultiesLeft);
    } else {
        const auto level = BinarySearch::At(std::span<const Dependency<TraderData::LevelConfig>>(config.levels),
                                            Inventory::InstanceReadonly().level);
        FillDifficultyList(level.value.orderDifficultyCount, module.difficultiesLeft);
        // Each new order is generated with the earlier ones of this visit at hand, and draws on
        // the same difficulty list.
        for (std::int32_t i = 0; i < config.orderCount; ++i) next.push_back(config.GenerateOrder(next, module.difficultiesLeft));
    }
    module.orders = std::move(next);
    module.rewards = config.GenerateRewards();
    module.departure = korv::Timestamp::Now() + config.duration;
    for (const std::shared_ptr<TraderReward>& reward : *module.rewards) {
        StatEvent("OrderTraderGenerateRewards").FieldForAdmin("rewards", reward->rewards).Field("level", reward->slot).Send();
    }
}

void Trader::CompleteOrder::Process(Trader& module, Inventory::RewardsResponse&) {
    const TraderData& config = RequireTrader();
    const std::shared_ptr<TraderOrder> order = module.RequireOpenOrder(orderId);
    const TransactionInfo transaction(&TransactionSource::Trader);
    // Comes before any change to the visit, so an exception from the payment leaves the counter
    // and the order as they were.
    transaction.Spend(ItemStack::Item(order->item.get(), order->count));
    module.filled = korv::WrapAdd(module.filled, 1);
    const float multiplier = config.GetAdvantageMultiplier();
    for (const std::shared_ptr<TraderReward>& reward : *module.rewards) {
        // The filled count grows by one per completion, so a slot is matched once in a visit and
        // its stored amounts are not multiplied again. Slots sharing the same number are all paid.
        if (!reward || reward->slot != module.filled) continue;
        // The paid amounts are kept in the slot, as the client shows them.
        for (ItemStack& stack : reward->rewards) {
            if (stack.type == configs::StackType::Currency || stack.type == configs::StackType::Experience)
                stack = stack.Multiply(multiplier);
        }
        transaction.Award(reward->rewards);
    }
    order->SendEvent("OrderTraderComplete");
    // The filled order is reported before its id is given a replacement or emptied.
    korv::ModuleBase::DispatchServerEvent(*order);
    if (module.HasMoreRewards()) {
        module.RegenerateOrder(orderId);
        return;
    }
    (*module.orders)[static_cast<std::size_t>(orderId)] = nullptr;
    // Ends the visit at once, and the cooldown runs from this moment rather than from the planned
    // end.
    module.departure = korv::Timestamp::Now();
}

void Trader::CancelOrder::Process(Trader& module) {
    // Called only for its checks; the order itself is not needed.
    module.RequireOpenOrder(orderId);
    module.cancelled = korv::WrapAdd(module.cancelled, 1);
    if (module.HasMoreRewards()) {
        module.RegenerateOrder(orderId);
        return;
    }
    // The order keeps its place, but RequireOpenOrder now refuses it because the trader has left.
    module.departure = korv::Timestamp::Now();
}

void Trader::SpeedupTrader::Process(Trader& module) {
    const TraderData& config = RequireTrader();
    const configs::GlobalConfigs* global = detail::RequireLoaded<configs::GlobalConfigs>("global settings");
    global->Speedup(configs::SpeedupType::Trader, module.NextTraderArriveTime(), cash, config);
    // Setting the departure one cooldown back makes the next arrival equal to now, so
    // GenerateTrader can follow immediately. It also ends a visit still running. An exception from
    // Speedup skips this line and keeps the old schedule.
    module.departure = korv::Timestamp::Now() - config.cooldown;
}

}  // namespace tamrows::modules
