/*
 * Runs the cargo plane's cycle: Start sets the end time, CompleteOrder zeroes delivered stacks,
 * and Send or Update closes the plane and prepares the next slots. Send pays at once, while Update
 * moves what an expired plane earned into unreceivedRewards, where CollectReward picks it up. The
 * methods share endTime, slots, slotRewards and planeSended, and GenerateSlots overwrites the
 * slots and their rewards. Anything that depends on the finished plane must therefore be read
 * before GenerateSlots runs.
 */
#include "shared/modules/home/plane.h"

#include <algorithm>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/progression/daily_quest_events.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/item_id_extensions.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/detail/loaded_config.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::ItemStack;
using configs::PlaneData;

bool PlaneSlot::IsCompleted() const {
    // all_of is true for an empty list, so without the first test a cleared slot would count as
    // completed.
    return !requiredItems.empty() &&
           std::all_of(requiredItems.begin(), requiredItems.end(), [](const ItemStack& stack) { return stack.amount == 0; });
}

PlaneData& Plane::data() { return *detail::RequireLoaded<PlaneData>("plane"); }

// The timeout counts from endTime, not from the start: with an end at 12:00 and a timeout of 30
// minutes, a new plane may start once 12:30 has passed.
bool Plane::CanStart() const {
    return endTime.IsNull() || (endTime.Passed() && (endTime + data().timeout).Passed());
}

korv::Timestamp Plane::NextPlaneArriveTime() const {
    return endTime.IsNull() ? korv::Timestamp::Null : endTime + data().timeout;
}

bool Plane::IsPlaneCompleted() const {
    return slots && !slots->empty() &&
           std::all_of(slots->begin(), slots->end(), [](const std::shared_ptr<Slot>& slot) { return slot && slot->IsCompleted(); });
}

// Each stack is checked against the inventory on its own, so true means that one delivery is
// possible, not that a whole slot can be filled.
bool Plane::CanCompleteOrder() const {
    if (!slots) return false;
    const Inventory& inventory = Inventory::InstanceReadonly();
    return std::any_of(slots->begin(), slots->end(), [&](const std::shared_ptr<Slot>& slot) {
        return slot && std::any_of(slot->requiredItems.begin(), slot->requiredItems.end(), [&](const ItemStack& stack) {
                   return stack.amount > 0 && inventory.Enough(stack);
               });
    });
}

// One delivered stack is enough, even when no slot is complete. Send is then allowed, but
// CompletedSlots is 0 and it awards an empty list.
bool Plane::CanSend() const {
    if (!slots) return false;
    return std::any_of(slots->begin(), slots->end(), [](const std::shared_ptr<Slot>& slot) {
        return slot && std::any_of(slot->requiredItems.begin(), slot->requiredItems.end(),
                                   [](const ItemStack& stack) { return stack.amount == 0; });
    });
}

std::int32_t Plane::CompletedSlots() const {
    if (!slots) return 0;
    return static_cast<std::int32_t>(
        std::count_if(slots->begin(), slots->end(), [](const std::shared_ptr<Slot>& slot) { return slot && slot->IsCompleted(); }));
}

// Only the number of completed slots matters, not which ones. If slots 1 and 3 are completed,
// count is 2 and the rewards of slots 0 and 1 are returned.
std::vector<ItemStack> Plane::RewardsOfFirstSlots(std::int32_t count) const {
    std::vector<ItemStack> result;
    if (!slotRewards) return result;
    // A negative count becomes 0 before the unsigned cast, and a count above the number of reward
    // lists is cut to that number.
    const auto n = std::min(static_cast<std::size_t>(std::max(count, 0)), slotRewards->size());
    for (std::size_t i = 0; i < n; ++i) result.insert(result.end(), (*slotRewards)[i].begin(), (*slotRewards)[i].end());
    return result;
}

// First matches the offer counters to the configured plane items, then draws the items and
// rewards, and last counts what was offered. The counters must be matched before GetSlotRewards,
// which receives them as input.
void Plane::GenerateSlots() {
    const PlaneData& config = data();
    const auto isPlaneItem = [&](const std::shared_ptr<configs::ItemData>& item) {
        return std::any_of(config.planeItems.begin(), config.planeItems.end(),
                           [&](const auto& planeItem) { return configs::GameItem::Equals(planeItem.get(), item.get()); });
    };
    // Outdated items are gathered first and removed afterwards, so the collection is not changed
    // while it is being iterated.
    std::vector<std::shared_ptr<configs::ItemData>> gone;
    for (const auto& [item, count] : rewardEntry) {
        if (!isPlaneItem(item)) gone.push_back(item);
    }
    for (const auto& item : gone) rewardEntry.Remove(item);
    for (const auto& item : config.planeItems) {
        if (item && !rewardEntry.ContainsKey(item)) rewardEntry.Set(item, 0);
    }

    required = config.GetRequiredItems();
    // Sums the difficulty once per required stack, regardless of its amount. Stacks without an
    // item add nothing.
    std::int32_t totalDifficulty = 0;
    for (const ItemStack& stack : *required) {
        if (const auto item = stack.item()) totalDifficulty = korv::WrapAdd(totalDifficulty, item->difficulty);
    }
    slotRewards = config.GetSlotRewards(rewardEntry, totalDifficulty);
    slots.emplace();
    for (std::int32_t i = 0; i < config.slotsCount; ++i) {
        auto slot = std::make_shared<Slot>();
        // Each slot gets its own copy, so zeroing a delivered amount in one slot leaves the other
        // slots and the required list unchanged.
        slot->requiredItems = *required;
        slots->push_back(std::move(slot));
    }

    // A counter rises by at most 1 per generated plane, even if the item appears in several slots'
    // rewards.
    for (const auto& item : config.planeItems) {
        if (!item) continue;
        const bool offered = std::any_of(slotRewards->begin(), slotRewards->end(), [&](const std::vector<ItemStack>& stacks) {
            return std::any_of(stacks.begin(), stacks.end(),
                               [&](const ItemStack& stack) { return stack.type == configs::StackType::Item && stack.ItemId() == item->itemId; });
        });
        if (offered) rewardEntry.Set(item, korv::WrapAdd(rewardEntry.GetOrDefault(item), 1));
    }
    // Once all counters match, the round is over. Counters 1, 1, 0 with the third item offered
    // become 1, 1, 1 and are cleared; the next call adds the items again at 0.
    std::optional<std::int32_t> first;
    bool allEqual = true;
    for (const auto& [item, count] : rewardEntry) {
        if (!first) first = count;
        allEqual = allEqual && count == *first;
    }
    if (allEqual) rewardEntry.Clear();
}

// Works on a copy of the required items whose amounts are replaced by the number of completed
// slots, or by 0 at the start. With 2 slots completed, every stack is reported with amount 2.
void Plane::SendEvent(bool isStart) const {
    if (!required || required->empty()) return;
    std::vector<ItemStack> stacks = *required;
    const std::int32_t amount = isStart ? 0 : CompletedSlots();
    for (ItemStack& stack : stacks) stack.amount = amount;
    tamrows::Orderboard::GenerateOrderboardEvent(isStart ? "OrderPlaneStartTimer" : "OrderPlaneComplete", stacks).Send();
}

void Plane::Start::Process(Plane& module) {
    const PlaneData& config = data();
    // A non-zero cash skips the CanStart test and hands the moment the wait ends to the global
    // speed-up rule instead.
    if (cash != 0) {
        const configs::GlobalConfigs* global = detail::RequireLoaded<configs::GlobalConfigs>("global settings");
        global->Speedup(configs::SpeedupType::PlaneCooldown, module.endTime + config.timeout, cash, config);
    } else if (!module.CanStart()) {
        Fail("Can`t start new plane, while prev is not over");
    }
    // Only the first plane gets its slots here. Send and Update prepare the later ones when they
    // close a plane, and generating again would count a second offer in rewardEntry.
    if (module.endTime.IsNull()) module.GenerateSlots();
    module.endTime = korv::Timestamp::Now() + config.activeDuration;
    // Clearing the flag lets Update settle this plane once its end has passed.
    module.planeSended = false;

    // The statistics event lists the slot rewards without experience and money stacks; other
    // currencies stay in.
    std::vector<ItemStack> shown;
    for (const std::vector<ItemStack>& stacks : module.slotRewards.value_or(std::vector<std::vector<ItemStack>>{})) {
        for (const ItemStack& stack : stacks) {
            const bool money = stack.type == configs::StackType::Currency && stack.index == static_cast<std::int32_t>(configs::CurrencyType::Money);
            if (stack.type != configs::StackType::Experience && !money) shown.push_back(stack);
        }
    }
    StatEvent("OrderPlaneGenerateRewards").FieldForAdmin("rewards", shown).Send();
    module.SendEvent(true);
    korv::ModuleBase::DispatchServerEvent(PlaneCompleteSlotEvent{});
}

void Plane::Update::Process(Plane& module) {
    // planeSended makes settling happen once per plane: a repeated Update, or one after Send,
    // returns here and adds no rewards.
    if (module.endTime.IsNull() || !module.endTime.Passed() || module.planeSended) return;
    // Rewards of an earlier plane that were never collected stay with the new ones.
    if (!module.unreceivedRewards) module.unreceivedRewards.emplace();
    const std::vector<ItemStack> earned = module.RewardsOfFirstSlots(module.CompletedSlots());
    module.unreceivedRewards->insert(module.unreceivedRewards->end(), earned.begin(), earned.end());
    // Runs after the earned rewards are copied, because it replaces both the slots that were
    // counted and their rewards.
    module.GenerateSlots();
    module.planeSended = true;
}

// All checks come before the spending. The delivery then spends the stack, pays for it and marks
// it delivered, in that order.
void Plane::CompleteOrder::Process(Plane& module, Inventory::RewardsResponse&) {
    const PlaneData& config = data();
    if (module.endTime.Passed()) Fail("Can`t complete order on inactive plane");
    if (!module.slots || slotId < 0 || static_cast<std::size_t>(slotId) >= module.slots->size())
        throw korv::IndexOutOfRangeException();
    // The slot is shared with the module, so the change to the stack below is a change to the
    // stored plane.
    const std::shared_ptr<Slot> slot = (*module.slots)[static_cast<std::size_t>(slotId)];
    if (!slot) throw korv::NullReferenceException("The plane slot " + std::to_string(slotId) + " is empty");
    const auto stack = std::find_if(slot->requiredItems.begin(), slot->requiredItems.end(),
                                    [&](const ItemStack& required) { return required.ItemId() == item; });
    if (stack == slot->requiredItems.end())
        Fail("There's no " + korv::ItemIdExtensions::ToKeyString(item) + " in required items");
    if (stack->amount == 0) Fail("This order is already completed");
    const TransactionInfo transaction(&TransactionSource::Plane);
    transaction.Spend(*stack);
    const std::shared_ptr<configs::ItemData> delivered = stack->item();
    const float multiplier = config.GetAdvantageMultiplier();
    // Pay is the amount times the item's order value, then the config's multiplier. With 5 items
    // at orderMoney 12 and a multiplier of 1.5, that is 60, then 90. A stack without item data
    // pays 0.
    const std::int32_t money = delivered ? korv::WrapMul(stack->amount, delivered->orderMoney) : 0;
    const std::int32_t experience = delivered ? korv::WrapMul(stack->amount, delivered->orderExp) : 0;
    transaction.Award(ItemStack::Money(money).Multiply(multiplier));
    transaction.Award(ItemStack::Experience(experience).Multiply(multiplier));
    // Amount 0 is the delivered mark that IsCompleted and CanSend look for. It is set last because
    // the spending and both payments use the amount.
    stack->amount = 0;
    korv::ModuleBase::DispatchServerEvent(PlaneCompleteOrderEvent{});
}

// The event and the award both read the completed slots, so they must come before GenerateSlots
// replaces them.
void Plane::Send::Process(Plane& module, Inventory::RewardsResponse&) {
    if (!module.CanSend()) Fail("Can`t send empty plane");
    module.SendEvent(false);
    TransactionInfo(&TransactionSource::Plane).Award(module.RewardsOfFirstSlots(module.CompletedSlots()));
    // An earlier plane's uncollected rewards stay for CollectReward: sending this one pays only
    // its own slots.
    if (!module.unreceivedRewards) module.unreceivedRewards.emplace();
    module.GenerateSlots();
    module.planeSended = true;
    // Ending the plane now starts the timeout at the moment of sending, not at the planned end.
    // With planeSended set, Update will not settle this plane again.
    module.endTime = korv::Timestamp::Now();
    korv::ModuleBase::DispatchServerEvent(PlaneSendEvent{});
}

void Plane::CollectReward::Process(Plane& module, Inventory::RewardsResponse&) {
    if (!module.HasUnreceivedReward()) return;
    const std::vector<ItemStack> rewards = std::move(*module.unreceivedRewards);
    // A moved-from vector has no guaranteed content, so a new empty list is put in place and
    // HasUnreceivedReward turns false.
    module.unreceivedRewards.emplace();
    TransactionInfo(&TransactionSource::Plane).Award(rewards);
}

}  // namespace tamrows::modules
