/*
 * Limits notification rewards by one stored time per notification. The claim asks the same check
 * that callers can use beforehand, then pays and stores the current time, which the next check
 * measures from.
 */
#include "shared/modules/social/notifications.h"

#include <string>

#include <fmt/format.h>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::modules {

bool Notifications::CanCollectForNotificationAt(const std::shared_ptr<configs::LocalNotificationData>& notification,
                                                korv::Timestamp time) const {
    if (!notification) return false;
    korv::Timestamp last;
    if (!lastNotificationRewards.TryGetValue(notification, last)) return true;
    // The comparison is strict: with a delay of one hour and a last claim at 10:00:00, a claim at
    // 11:00:00 is refused and one at 11:00:01 is allowed.
    return time - last > notification->minDelayBetweenRewards;
}

bool Notifications::CanCollectForNotification(const std::shared_ptr<configs::LocalNotificationData>& notification) const {
    return CanCollectForNotificationAt(notification, korv::Timestamp::Now());
}

void Notifications::CollectNotificationReward::Process(Notifications& module, Inventory::RewardsResponse&) {
    if (!module.CanCollectForNotification(notification)) {
        // A null notification also ends up here, so the message uses an empty text instead of
        // dereferencing it.
        Fail(fmt::format("Cannot collect for notification {}", notification ? notification->ToString() : std::string()));
    }
    TransactionInfo(&TransactionSource::NotificationReward).Award(Inventory::ExpandAwards(notification->reward, false, 1));
    module.lastNotificationRewards.Set(notification, korv::Timestamp::Now());
}

}  // namespace tamrows::modules
