#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/config_ids.h"
#include "shared/economy/transaction_extra.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {
class GameItemComponent;
}

namespace tamrows {

// The value passed with every award and spend: why (the source), which config item and file id
// caused it, and optional purchase or award details. Its operations award and spend on the current
// profile's Inventory and return the transaction, so calls chain: info.Spend(cost).Award(rewards).
// Copied by value; never persisted. Inside a request, on the profile's thread.
class TransactionInfo {
public:
    // Never null: a null source becomes Unknown.
    const TransactionSource* source = &TransactionSource::Unknown;
    korv::ItemId id = korv::ItemId::None;
    // The component's file id, or a small detail of the caller's choosing; 0 when none.
    korv::FileId fid = korv::FileId::None;
    // Purchase or award details; null unless set by the caller.
    std::shared_ptr<const TransactionExtra> extra;

    TransactionInfo() = default;
    TransactionInfo(const TransactionSource* source, korv::ItemId id, korv::FileId fid);
    // The component's owner's item id and the component's file id.
    TransactionInfo(const TransactionSource* source, const configs::GameItemComponent& obj);
    TransactionInfo(const TransactionSource* source, korv::ItemId id, std::int32_t extra);
    TransactionInfo(const TransactionSource* source, korv::ItemId id, SceneId extra);
    // No item id.
    TransactionInfo(const TransactionSource* source, std::int32_t extra);
    // No item id and no file id.
    explicit TransactionInfo(const TransactionSource* source) : TransactionInfo(source, 0) {}

    // Inventory::Award(stack, *this).
    const TransactionInfo& Award(const configs::ItemStack& stack) const;
    // Every stack in order.
    const TransactionInfo& Award(std::span<const configs::ItemStack> list) const;
    // Every stack multiplied by the factor (ItemStack::Multiply: unchanged for 1, else rounded up).
    const TransactionInfo& Award(std::span<const configs::ItemStack> list, std::int32_t multiplier) const;
    // Awards stacks from outside the game rules, each capped: the amount of the first equal stack
    // of `limits`, else `itemLimit` for Item stacks and `otherLimit` for the rest. A stack that
    // fails to award is skipped silently and the next one is still awarded.
    const TransactionInfo& AwardUnsafeRewards(std::span<const configs::ItemStack> rewards,
                                              std::span<const configs::ItemStack> limits, std::int32_t itemLimit,
                                              std::int32_t otherLimit) const;
    // Inventory::Spend(stack, *this).
    const TransactionInfo& Spend(const configs::ItemStack& stack) const;
    // Every stack in order.
    const TransactionInfo& Spend(std::span<const configs::ItemStack> list) const;
    // Spends that much premium currency.
    void SpendCash(std::int32_t amount) const;

    // Same source and extra objects, equal ids and file ids.
    bool Equals(const TransactionInfo& other) const noexcept {
        return source == other.source && extra == other.extra && id == other.id && fid == other.fid;
    }
    friend bool operator==(const TransactionInfo& a, const TransactionInfo& b) noexcept { return a.Equals(b); }
};

}  // namespace tamrows
