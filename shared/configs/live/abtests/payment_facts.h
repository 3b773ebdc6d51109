#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/core/timestamp.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

// One processed payment of the player, as the payments module keeps it: the bought purchase's id
// (null for none), when it was processed and its price in US cents. Entries are kept oldest first.
struct PaymentHistoryEntry {
    std::optional<std::string> purchase;
    korv::Timestamp time;
    std::int32_t price = 0;

    BOOST_DESCRIBE_STRUCT(PaymentHistoryEntry, (), (purchase, time, price))
};

// What the configuration rules read of the player's payments. The payments module sits above the
// configuration model and implements this interface; rules find it through the profile by the
// module's name. Read-only; the profile's thread.
class IPaymentFacts {
public:
    virtual ~IPaymentFacts() = default;

    // Every processed payment, oldest first.
    virtual const std::vector<PaymentHistoryEntry>& PaymentHistory() const = 0;
    // The entries processed at or after `time`, oldest first; empty when there are none.
    virtual std::vector<PaymentHistoryEntry> GetPurchasesSince(korv::Timestamp time) const = 0;

    // The profile's "Payments" module, taken read-only. Throws KeyNotFoundException when no module
    // of that name is registered and InvalidOperationException when the registered one does not
    // implement this interface.
    static const IPaymentFacts& Of(korv::Profile& profile);
};

}  // namespace tamrows::configs
