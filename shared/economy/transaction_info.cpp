/*
 * Turns a transaction into inventory changes: every award and spend here ends in the single-stack
 * Award or Spend, which hands the stack and this transaction to the shared Inventory. The
 * constructors here funnel into the one taking a source, an item id and a file id, where a null
 * source is replaced. Apart from SpendCash, the operations return the transaction itself, so one
 * value can pay a cost and then grant several rewards.
 */
#include "shared/economy/transaction_info.h"

#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/economy/inventory.h"

namespace tamrows {

using configs::ItemStack;

namespace {
const TransactionSource* OrUnknown(const TransactionSource* source) {
    return source ? source : &TransactionSource::Unknown;
}
}  // namespace

// The other constructors in this file delegate here, so the null check on the source sits in one
// place.
TransactionInfo::TransactionInfo(const TransactionSource* source, korv::ItemId id, korv::FileId fid)
    : source(OrUnknown(source)), id(id), fid(fid) {}

TransactionInfo::TransactionInfo(const TransactionSource* source, const configs::GameItemComponent& obj)
    : TransactionInfo(source, configs::ToItemId(obj.owner), obj.fileId) {}

TransactionInfo::TransactionInfo(const TransactionSource* source, korv::ItemId id, std::int32_t extra)
    : TransactionInfo(source, id, static_cast<korv::FileId>(extra)) {}

TransactionInfo::TransactionInfo(const TransactionSource* source, korv::ItemId id, SceneId extra)
    : TransactionInfo(source, id, static_cast<korv::FileId>(extra)) {}

TransactionInfo::TransactionInfo(const TransactionSource* source, std::int32_t extra)
    : TransactionInfo(source, korv::ItemId::None, static_cast<korv::FileId>(extra)) {}

const TransactionInfo& TransactionInfo::Award(const ItemStack& stack) const {
    Inventory::Instance().Award(stack, *this);
    return *this;
}

// An exception from one stack ends the loop: later stacks are not awarded, and earlier ones are
// not taken back here.
const TransactionInfo& TransactionInfo::Award(std::span<const ItemStack> list) const {
    for (const ItemStack& stack : list) Award(stack);
    return *this;
}

// The factor passes through float, which is exact for whole numbers up to 16777216.
const TransactionInfo& TransactionInfo::Award(std::span<const ItemStack> list, std::int32_t multiplier) const {
    for (const ItemStack& stack : list) Award(stack.Multiply(static_cast<float>(multiplier)));
    return *this;
}

// With no equal entry in the limits, an Item stack of 500 under an item limit of 100 is awarded as
// 100, while one of 30 stays 30.
const TransactionInfo& TransactionInfo::AwardUnsafeRewards(std::span<const ItemStack> rewards,
                                                           std::span<const ItemStack> limits, std::int32_t itemLimit,
                                                           std::int32_t otherLimit) const {
    // Taken by value, because the amount may be lowered below.
    for (ItemStack reward : rewards) {
        std::int32_t limit = reward.type == configs::StackType::Item ? itemLimit : otherLimit;
        for (const ItemStack& entry : limits) {
            if (entry == reward) {
                limit = entry.amount;
                break;
            }
        }
        if (limit < reward.amount) reward.amount = limit;
        // Rewards from outside the rules may name configs that no longer exist: skip them quietly.
        try {
            Award(reward);
        } catch (const std::exception&) {
        }
    }
    return *this;
}

const TransactionInfo& TransactionInfo::Spend(const ItemStack& stack) const {
    Inventory::Instance().Spend(stack, *this);
    return *this;
}

const TransactionInfo& TransactionInfo::Spend(std::span<const ItemStack> list) const {
    for (const ItemStack& stack : list) Spend(stack);
    return *this;
}

void TransactionInfo::SpendCash(std::int32_t amount) const { Spend(ItemStack::Cash(amount)); }

}  // namespace tamrows
