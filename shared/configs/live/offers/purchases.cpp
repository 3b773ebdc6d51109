/*
 * Purchases are kept in one process-wide registry that links each purchase id to its definition.
 * PurchasesList::Init and other callers of RegisterPurchase fill it, and the lookups read it.
 * Every access takes the lock and then calls Refresh, so the first access in a new initialisation
 * pass clears the old entries, whether it reads or writes.
 */
#include "shared/configs/live/offers/purchases.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "shared/framework/core/logger.h"
#include "shared/runtime/shared_logic_config_provider.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

// 499 cents gives "[$4.99]"; the plain {} format does not pad, so 250 gives "[$2.5]".
std::string WithDollars(const std::string& text, std::int32_t cents) {
    return fmt::format("{} [${}]", text, static_cast<double>(cents) / 100.0);
}

// One registered purchase and the config that defines it.
struct RegistryEntry {
    std::string id;
    const IPurchaseData* purchase = nullptr;
    std::string owner;
};

// The registry's entries of one initialisation pass, in order of first registration.
struct RegistryState {
    std::mutex lock;
    std::uint64_t pass = 0;
    std::vector<RegistryEntry> entries;
    // Holds positions in entries rather than pointers, because a growing vector moves its
    // elements. Positions stay valid since entries are only appended or cleared together with this
    // map.
    std::unordered_map<std::string, std::size_t> byId;

    // Drops the entries of an earlier pass. Caller holds the lock.
    void Refresh() {
        const std::uint64_t current = korv::SharedLogicConfigProvider::InitPass();
        if (pass == current) return;
        pass = current;
        entries.clear();
        byId.clear();
    }
};

RegistryState& Registry() {
    // Built on first use, so registration does not depend on the order in which static objects are
    // constructed.
    static RegistryState state;
    return state;
}

}  // namespace

std::string Pricepoint::displayName() const { return WithDollars(storeId, priceCents); }

std::string PurchaseData::displayName() const { return WithDollars(purchaseId, priceCents()); }

void PurchasesList::Init() {
    for (const auto& purchase : elements) {
        // Empty elements are skipped. The owner text is the list's name, a dot and the element's
        // file name, used only in the clash report.
        if (purchase) RegisterPurchase(*purchase, name() + "." + FileIdName(purchase->fileId));
    }
    ComponentContainer<PurchaseData>::Init();
}

std::vector<std::shared_ptr<OfferPurchaseData>> PurchasePair::ToArray() const {
    // left is not checked, so a pair without it yields a null first element.
    if (right) return {left, right};
    return {left};
}

void SimplePurchase::Purchase() {
    TransactionInfo(&TransactionSource::Buy, itemId, korv::FileId::None).Spend(cost).Award(rewards);
}

void PurchasesList::RegisterPurchase(const IPurchaseData& purchase, std::string owner) {
    std::optional<std::string> id = purchase.purchaseId();
    if (!id) return;
    RegistryState& registry = Registry();
    std::lock_guard guard(registry.lock);
    registry.Refresh();
    // The new position is stored only if the id is new. After A and B, registering A again finds
    // position 0 and leaves the map as it is; the entry is then updated in place, so the order
    // stays A, B.
    const auto [it, added] = registry.byId.try_emplace(*id, registry.entries.size());
    if (added) {
        registry.entries.push_back({std::move(*id), &purchase, std::move(owner)});
        return;
    }
    RegistryEntry& entry = registry.entries[it->second];
    // Logged before the overwrite, while entry.owner still names the earlier config.
    korv::Logger::Current().LogError("[PurchasesList] Purchase id '" + entry.id + "' is registered twice: by " +
                                     entry.owner + " and by " + owner + "; the later one is kept");
    entry.purchase = &purchase;
    entry.owner = std::move(owner);
}

const IPurchaseData* PurchasesList::GetPurchaseByPurchaseId(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    RegistryState& registry = Registry();
    std::lock_guard guard(registry.lock);
    registry.Refresh();
    const auto it = registry.byId.find(*id);
    return it == registry.byId.end() ? nullptr : registry.entries[it->second].purchase;
}

std::vector<const IPurchaseData*> PurchasesList::GetAllPurchases() {
    RegistryState& registry = Registry();
    std::lock_guard guard(registry.lock);
    registry.Refresh();
    // Returned as a copy, so callers can iterate without the lock; the pointers still belong to
    // the loaded configuration.
    std::vector<const IPurchaseData*> result;
    result.reserve(registry.entries.size());
    for (const auto& entry : registry.entries) result.push_back(entry.purchase);
    return result;
}

std::vector<std::string> PurchasesList::GetAllPurchaseIds() {
    RegistryState& registry = Registry();
    std::lock_guard guard(registry.lock);
    registry.Refresh();
    std::vector<std::string> result;
    result.reserve(registry.entries.size());
    for (const auto& entry : registry.entries) result.push_back(entry.id);
    return result;
}

}  // namespace tamrows::configs
