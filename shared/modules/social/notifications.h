#pragma once

#include <memory>
#include <string_view>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/component_collection.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// The rewards of local notifications: a notification that carries a reward pays it when the
// player opens the game from it, at most once per its minDelayBetweenRewards. A profile module:
// changed only inside its request, on the profile's thread.
class Notifications : public korv::Module<Notifications> {
public:
    static constexpr std::string_view kModuleName = "Notifications";

    // When each notification's reward was last collected; entries of notifications no longer
    // configured are dropped on loading.
    configs::ItemComponentCollection<configs::LocalNotificationData, korv::Timestamp> lastNotificationRewards{true};

    // False for a null notification; true when its reward was never collected, else when more
    // (strictly) than its minDelayBetweenRewards has passed from the last collection to `time`.
    bool CanCollectForNotificationAt(const std::shared_ptr<configs::LocalNotificationData>& notification, korv::Timestamp time) const;
    // The same for now.
    bool CanCollectForNotification(const std::shared_ptr<configs::LocalNotificationData>& notification) const;

    // Pays the notification's reward (drop tables expanded once) and notes the time; "Cannot
    // collect for notification {0}" (the notification's text form) while it cannot be collected.
    class CollectNotificationReward : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::LocalNotificationData> notification;
        void Process(Notifications& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectNotificationReward, (Request<Inventory::RewardsResponse>), (notification), (), ())
    };

    BOOST_DESCRIBE_CLASS(Notifications, (), (lastNotificationRewards), (), ())
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Notifications)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Notifications::CollectNotificationReward)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Notifications)
KORV_EXTERN_SERIALIZER(tamrows::modules::Notifications::CollectNotificationReward)
