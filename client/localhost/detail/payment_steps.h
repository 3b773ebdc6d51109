#pragma once

#include <functional>
#include <string>

#include "client/localhost/local_script.h"
#include "shared/framework/core/profile_data.h"
#include "shared/economy/purchase_data.h"

namespace tamrows::client::detail {

// The platform local play's store payments name; local play's billing accepts every payment.
inline constexpr const char* kPaymentPlatform = "Standalone";

// The sample content's purchase with the id; null when there is none.
const IPurchaseData* Purchase(const char* id);

// Whether the stored payments hold an announced purchase at the purchase's price point.
bool Announced(const korv::ProfileData& profile, const IPurchaseData* purchase);

// Announces the purchase (PreProcessPayment) while `ready` holds and it is not announced yet.
ScriptCommand AnnounceStep(std::string name, const char* purchase, std::function<bool(const korv::ProfileData&)> ready);

// Pays for an announced purchase in the store under a fresh store transaction id (one per payment
// the player made), at its price in dollars; applies while the purchase is announced.
ScriptCommand PayStep(std::string name, const char* purchase);

}  // namespace tamrows::client::detail
