/*
 * Runs the order board: fills its slots, takes finished orders, throws orders away and ends
 * cooldowns. Validate sizes the board for the player's level and fills the gaps, while the
 * requests fetch an order through OrderAt, check it, and work on it or store a successor made by
 * GenerateOrder. The slots, specialLeft and totalOrders are state shared by these paths and saved
 * with the profile. GenerateOrder does not touch the slots itself, so its caller has to store the
 * order.
 */
#include "shared/modules/home/orderboard.h"

#include <algorithm>
#include <cmath>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/exception_extensions.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/request_base.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::modules {

using configs::ItemStack;
using configs::OrderboardData;
using configs::OrderPerLevelConfiguration;
using configs::OrderType;

namespace {

// The loaded order-board settings, held for the request; NullReferenceException without them.
std::shared_ptr<OrderboardData> RequireSettings() {
    std::shared_ptr<OrderboardData> settings = OrderboardData::Instance();
    if (!settings) throw korv::NullReferenceException("No order board settings are loaded");
    return settings;
}

// The award of a completed order: currency and experience stacks multiplied and rounded up, the
// others as they are, in a list of its own so the order's and the config's lists stay unchanged.
std::vector<ItemStack> MultipliedAward(const std::vector<ItemStack>& award, float multiplier) {
    std::vector<ItemStack> paid = award;
    for (ItemStack& stack : paid) {
        if (stack.type != configs::StackType::Currency && stack.type != configs::StackType::Experience)
            continue;
        // Rounded up in the player's favour: 25 at a multiplier of 1.5 is 37.5 and pays 38.
        stack.amount = korv::TruncToInt32(std::ceil(static_cast<float>(stack.amount) * multiplier));
    }
    return paid;
}

}  // namespace

// The reference points into the list itself, so assigning to it replaces the order on the board.
// Don't hold it across anything that may run Validate, whose resize can move the slots.
std::shared_ptr<Order>& Orderboard::SlotAt(std::int32_t id) {
    auto& slots = tamrows::Orderboard::orders;
    if (!slots || id < 0 || static_cast<std::size_t>(id) >= slots->size())
        throw korv::IndexOutOfRangeException();
    return (*slots)[static_cast<std::size_t>(id)];
}

// Hands out shared ownership, so the order stays alive for the caller even after its slot has been
// given a new one.
std::shared_ptr<Order> Orderboard::OrderAt(std::int32_t id) {
    std::shared_ptr<Order> order = SlotAt(id);
    if (!order)
        throw korv::NullReferenceException("The order board slot " + std::to_string(id) + " is empty");
    return order;
}

std::shared_ptr<Order> Orderboard::GenerateOrder(const OrderPerLevelConfiguration* levelConfig, bool special,
                                                 bool ads) {
    const std::shared_ptr<OrderboardData> settings = RequireSettings();
    // Special is tested first and wins when both flags are set; levelConfig matters only for a
    // regular order.
    std::shared_ptr<Order> order = special ? settings->GenerateSpecialOrder(*this)
                                   : ads   ? settings->GenerateAdsOrder(*this)
                                           : settings->GenerateOrder(*this, levelConfig);
    order->SendEvent("OrderGenerate");
    totalOrders = korv::WrapAdd(totalOrders, 1);
    return order;
}

void Orderboard::Validate() {
    // Whichever call comes first uses up the flag, be it a login or a level-up; the next one fills
    // the board.
    if (isFirstUpdate) {
        isFirstUpdate = false;
        return;
    }
    const std::shared_ptr<OrderboardData> settings = OrderboardData::Instance();
    if (!settings) return;
    const OrderPerLevelConfiguration* levelConfig =
        settings->LevelConfigurationAt(Inventory::InstanceReadonly().level);
    if (!levelConfig) return;
    auto& slots = tamrows::Orderboard::orders;
    if (!slots) slots.emplace();
    // Growing adds null slots, which the loop below fills; shrinking drops the orders at the end.
    // Going from 5 to 7 leaves slots 0 to 4 alone and creates orders for 5 and 6.
    slots->resize(static_cast<std::size_t>(std::max(levelConfig->totalOrders, 0)));
    // The loop walks the list while orders are generated, so a generator must not change its
    // length.
    for (std::shared_ptr<Order>& slot : *slots) {
        if (!slot) slot = GenerateOrder(levelConfig, false, false);
    }
    const bool specialOnBoard =
        std::any_of(slots->begin(), slots->end(), [&](const std::shared_ptr<Order>& order) {
            return order && order->generator && order->generator == settings->specialGenerator;
        });
    // A count of 0 is normal while the special order waits on the board. Without one there, for
    // instance after it was thrown away, the count starts again.
    if (specialLeft == 0 && !specialOnBoard) specialLeft = settings->ordersForSpecial;
}

void Orderboard::ServerCreate() {
    isFirstUpdate = true;
    const std::shared_ptr<OrderboardData> settings = OrderboardData::Instance();
    // Without settings the count is 0, which a later Validate with settings raises to the full
    // number, as no special order is on the board.
    specialLeft = settings ? settings->ordersForSpecial : 0;
}

void Orderboard::Event(const Inventory::LevelUpEvent&, bool& changed) {
    Validate();
    // Set even when Validate returned early and left the board as it was.
    changed = true;
}

std::vector<std::shared_ptr<Order>>& Orderboard::GetOrders() {
    if (tamrows::Orderboard::orders) return *tamrows::Orderboard::orders;
    // A board never filled has no slots; reading it must not turn the stored null into a list.
    thread_local std::vector<std::shared_ptr<Order>> noSlots;
    // Cleared on each call, so that nothing a caller put into the shared list shows up in the next
    // reading.
    noSlots.clear();
    return noSlots;
}

void Orderboard::CollectOrder::Process(Orderboard& module, Inventory::RewardsResponse&) {
    const std::shared_ptr<OrderboardData> settings = RequireSettings();
    const std::shared_ptr<Order> order = module.OrderAt(id);
    order->SendEvent("OrderComplete");
    // Checked before Spend, so an order still cooling down costs the player nothing.
    configs::ExceptionExtensions::ThrowIfNotReady(order->cooldown, settings->itemId, korv::FileId::None);
    const TransactionInfo transaction(&TransactionSource::OrderBoard);
    transaction.Spend(order->required);
    // Kept for the choice of the successor below, which is made after the observers have run.
    const OrderType type = order->type();
    if (type != OrderType::Ads)
        transaction.Award(MultipliedAward(order->award, settings->GetAdvantageMultiplier()));
    korv::ModuleBase::DispatchServerEvent(*order);

    bool special = false;
    // With ordersForSpecial at 3, three completed orders count 2, 1, 0 and the third brings the
    // special order. The next completion finds 0 and sets 2, already counting itself, so the
    // special order comes again two completions later.
    if (module.specialLeft < 1) {
        module.specialLeft = korv::WrapSub(settings->ordersForSpecial, 1);
    } else {
        // While the requirement is not met the count stands still, and being at least 1 here it
        // cannot yield a special order.
        if (settings->specialOrderRequirememt().met()) module.specialLeft -= 1;
        special = module.specialLeft == 0;
    }
    // Looked up again: the observers of the completed order may have changed the board.
    module.SlotAt(id) = module.GenerateOrder(nullptr, special, type == OrderType::Special);
}

void Orderboard::ResetOrder::Process(Orderboard& module) {
    const std::shared_ptr<OrderboardData> settings = RequireSettings();
    const std::shared_ptr<Order> order = module.OrderAt(id);
    // Only orders the client offers to throw away may be thrown away (level, quest state).
    if (settings->resetCooldown == korv::Duration::Zero || !order->CanCancel())
        Fail("Unable to cancel order at this level");
    order->SendEvent("OrderCancel");
    configs::ExceptionExtensions::ThrowIfNotReady(order->cooldown, settings->itemId, korv::FileId::None);
    // The successor is a regular order even when a special one is thrown away, and specialLeft is
    // left alone.
    std::shared_ptr<Order> next = module.GenerateOrder(nullptr, false, false);
    // The wait is set on the new order, so CollectOrder refuses it until the cooldown has passed.
    next->cooldown = korv::Timestamp::Now() + settings->resetCooldown;
    module.SlotAt(id) = std::move(next);
}

void Orderboard::SpeedupCooldown::Process(Orderboard& module) {
    const std::shared_ptr<OrderboardData> settings = RequireSettings();
    const std::shared_ptr<Order> order = module.OrderAt(id);
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (!global) throw korv::NullReferenceException("No global settings are loaded");
    // Paid before the cooldown is cleared, because the price is taken from it; if the payment
    // throws, the cooldown stays. The order is shared with the slot, so clearing it changes the
    // board.
    global->Speedup(configs::SpeedupType::OrderboardCooldown, order->cooldown, cash, *settings);
    order->cooldown = korv::Timestamp::Null;
}

}  // namespace tamrows::modules
