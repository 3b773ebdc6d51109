#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace korv {
class Profile;
}

namespace tamrows {
class IPurchaseData;
}

namespace tamrows::configs {

// One processed payment of the player, as the payments module keeps it: the bought purchase's id
// (null for none), when it was processed and its price in US cents. Entries are kept oldest first.
// Stored field by field in declared order.
struct PaymentHistoryEntry {
    std::optional<std::string> purchase;
    korv::Timestamp time;
    std::int32_t price = 0;

    // The purchase config of `purchase` among the loaded purchases; null for a null or unknown id.
    const IPurchaseData* GetPurchaseIfExists() const;

    // Entries order by time, then by price (the purchase takes no part).
    friend bool operator<(const PaymentHistoryEntry& a, const PaymentHistoryEntry& b) noexcept {
        return a.time != b.time ? a.time < b.time : a.price < b.price;
    }

    BOOST_DESCRIBE_CLASS(PaymentHistoryEntry, (), (purchase, time, price), (), ())
};

// What the configuration rules read of the player's payments. The payments module sits above the
// configuration model and implements this interface; rules find it through the profile by the
// module's name. Read-only; the profile's thread.
class IPaymentFacts {
public:
    virtual ~IPaymentFacts() = default;

    // Every processed payment, oldest first.
    virtual const std::vector<PaymentHistoryEntry>& PaymentHistory() const = 0;
    // The newest entry; an empty entry without payments.
    virtual PaymentHistoryEntry last() const {
        const auto& history = PaymentHistory();
        return history.empty() ? PaymentHistoryEntry{} : history.back();
    }
    // The newest entry's time, else the account's creation time.
    virtual korv::Timestamp lastOrInstall() const = 0;
    // The highest payment group the payment settings gave while the player was not dormant (-1
    // before the first computation, 0 while dormant).
    virtual std::int32_t GetMaxOldPaymentGroup() const = 0;
    // The player's payment group from the whole history; 0 for no payment (or dormant).
    virtual std::int32_t GetCachedPaymentGroup() const = 0;
    // The entries processed at or after `time`, oldest first; empty when there are none.
    virtual std::vector<PaymentHistoryEntry> GetPurchasesSince(korv::Timestamp time) const = 0;
    // The number of entries with this purchase id (none for a null id).
    virtual std::int32_t CountPurchasesOfType(const std::optional<std::string>& purchaseId) const {
        if (!purchaseId) return 0;
        std::int32_t count = 0;
        for (const PaymentHistoryEntry& entry : PaymentHistory()) count += entry.purchase == purchaseId ? 1 : 0;
        return count;
    }

    // The profile's "Payments" module, taken read-only. Throws KeyNotFoundException when no module
    // of that name is registered and InvalidOperationException when the registered one does not
    // implement this interface.
    static const IPaymentFacts& Of(korv::Profile& profile);
    // Of the current profile; NullReferenceException without one.
    static const IPaymentFacts& Current();
};

}  // namespace tamrows::configs

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::PaymentHistoryEntry)
