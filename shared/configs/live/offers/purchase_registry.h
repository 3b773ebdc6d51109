#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/profile/economy/purchase_data.h"

namespace tamrows::configs {

// The registry of the loaded configuration's purchases by purchase id (the purchases list's and
// the live offers' purchases register themselves while the configuration initialises). Entries
// belong to the initialisation pass that registered them: a later pass starts from an empty
// registry, so a reload never finds a purchase of the old configuration. The registry does not own
// the purchases; the loaded configuration does. Filled on the start-up thread, read after.
class PurchaseRegistry {
public:
    // Registers a purchase under its id (a later one with the same id replaces an earlier one). A
    // purchase without an id is not registered.
    static void RegisterPurchase(const IPurchaseData& purchase);
    // The purchase with that id, or null (also for a null id).
    static const IPurchaseData* GetPurchaseByPurchaseId(const std::optional<std::string>& id);
    // The registered purchases and their ids, in order of first registration.
    static std::vector<const IPurchaseData*> GetAllPurchases();
    static std::vector<std::string> GetAllPurchaseIds();
};

}  // namespace tamrows::configs
