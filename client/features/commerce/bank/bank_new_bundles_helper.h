#pragma once

#include <string_view>
#include <vector>

#include "client/kernel/local_storage.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {
class BundlePurchaseData;
}

namespace tamrows::client {

// Which bank bundles count as new: a bundle the player never bought that was never shown as new,
// or last shown so 30 days ago (the HUD's mark: longer than the payment settings'
// bundleNewNotificationReset). The times live in local storage per bundle; the HUD's answer is
// cached for the process until the newest payment changes or a bundle is marked. Main thread, with
// a current profile holding the Payments module.
class BankNewBundlesHelper {
public:
    // Bundle file id to the time the bundle was last shown as new; stored as
    // "BankNewBundlesHelper.LastVisitBankSet".
    using VisitMap = korv::SlotMap<korv::FileId, korv::Timestamp>;
    struct LastVisitBankSet : LocalStorageData<LastVisitBankSet, VisitMap> {
        static constexpr std::string_view owner = "BankNewBundlesHelper";
        static constexpr std::string_view name = "LastVisitBankSet";
    };

    // The cached answer of HasNewBundles() and the newest payment time it was computed for
    // (Timestamp::Never at start and after a bundle was marked). Kept for the process.
    static inline bool hasNewBundlesResult = false;
    static inline korv::Timestamp hasNewBundlesLastPayment = korv::Timestamp::Never;

    // False for a bundle bought at least once; true without a stored time, else whether the
    // stored time is earlier than now minus 30 days.
    static bool IsBundleNew(const configs::BundlePurchaseData& bundle);
    // Stores now for the bundle and drops the cached answer.
    static void MarkBundleOpened(const configs::BundlePurchaseData& bundle);
    // Of the purchasable bundles never bought: whether one has no stored time or one earlier than
    // now minus bundleNewNotificationReset.
    static bool HasNewBundles(const std::vector<const configs::BundlePurchaseData*>& bundles);
    // HasNewBundles over every bundle of the purchase list, cached by the newest payment's time.
    static bool HasNewBundles();
    // Forgets the cache (tests; the process keeps it otherwise).
    static void ResetCache();
};

}  // namespace tamrows::client
