#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>

#include "client/gui/core/singleton_behaviour.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/timer.h"
#include "client/widgets/offerwall_widget.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows::client {

// The front of the offer wall, which is switched off: it always answers that the offer wall is
// unavailable, showing it does nothing, and its notification mark never shows. It keeps the
// per-device notification record and its day reset, which nothing calls while it is off. A
// component of the hidden global object, created right after the ads controller and kept for
// the process. Main thread.
class OfferwallController : public SingletonBehaviour<OfferwallController>, public IOfferwallFront {
public:
    // The per-device notification record: notifications shown today and when the last one was.
    struct NotificationShowInfo {
        std::int32_t count = 0;
        korv::Timestamp showTime;
        BOOST_DESCRIBE_CLASS(NotificationShowInfo, (), (count, showTime), (), ())
    };
    // Stored as "OfferwallController.NotificationShowInfoEvent".
    struct NotificationShowInfoEvent : LocalStorageData<NotificationShowInfoEvent, NotificationShowInfo> {
        static constexpr std::string_view owner = "OfferwallController";
        static constexpr std::string_view name = "NotificationShowInfoEvent";
    };

    OfferwallController();
    ~OfferwallController() override;

    // Registers as the singleton and as the widgets' offer-wall front until it is destroyed.
    void OnCreated() override;
    void OnDestroying() override;

    bool IsAvailable() const override { return false; }
    void ShowOfferwall() override {}
    void SetUserId(const std::string&) {}
    bool NotificationShowing() const override { return notificationShowing_; }
    const NotificationShowInfo& notificationShowInfo() const { return notificationShowInfo_; }

    // The widget's refresh while it is enabled; the availability change, which nothing raises.
    korv::Event<>& onUpdateNotification() override { return onUpdateNotification_; }
    korv::Event<>& OnAvailabilityChanged() { return onAvailabilityChanged_; }

    // The day reset of the notification record: the count back to 0, local storage saved, the
    // notification refreshed and the next reset at the daily bonus's next reward time.
    void UpdateDay();

    // The first frame loads the notification record (zeros when none is stored).
    void OnStart() override;

private:
    NotificationShowInfo notificationShowInfo_;
    bool notificationShowing_ = false;
    korv::Event<> onUpdateNotification_, onAvailabilityChanged_;
    Timer timer_;
};

}  // namespace tamrows::client

KORV_PUBLIC_SET_SERIALIZATION(tamrows::client::OfferwallController::NotificationShowInfo)
