#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/framework/core/task.h"

namespace engine::platform {
class LocalNotifications;
class PermissionRequest;
struct NotificationChannel;
}  // namespace engine::platform

namespace tamrows::configs {
class Notification;
}

namespace tamrows::client {

// The device's local notification service as the notification system uses it. One object lives
// for the whole process (NotificationSystem::service). Main thread.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Prepares the device service.
    virtual void Initialize() = 0;
    // Asks for the notification permission; yields true when notifications are allowed.
    virtual korv::Task<bool> RequestPermissions() = 0;
    // Cancels every scheduled and shown notification of the app.
    virtual void Clear() = 0;
    // Hands one notification to the device.
    virtual void Schedule(const configs::Notification& notification) = 0;
    // True, with the tapped notification's user data, when a tap happened that was not reported yet.
    virtual bool TryGetLastClickedNotification(std::optional<std::string>& userdata) = 0;
};

// A service that does nothing: the permission is given at once and no tap is ever reported.
class MockNotifications final : public NotificationService {
public:
    void Initialize() override {}
    korv::Task<bool> RequestPermissions() override { return korv::Task<bool>::FromResult(true); }
    void Clear() override {}
    void Schedule(const configs::Notification&) override {}
    bool TryGetLastClickedNotification(std::optional<std::string>& userdata) override {
        userdata.reset();
        return false;
    }
};

// The service over the engine host's local notifications, with two channels: "energy" (default
// importance) for energy notifications and "other" (low) for the rest. Without a host (none
// installed in SdkHost, or the device seam answers null) every operation does nothing, the
// permission counts as denied and no tap is reported.
class AndroidNotifications final : public NotificationService {
public:
    // Where the device service is found; null: none now. The default reads the SDK host's engine host.
    using DeviceSource = std::function<engine::platform::LocalNotifications*()>;

    AndroidNotifications();
    explicit AndroidNotifications(DeviceSource device);
    ~AndroidNotifications() override;

    // Initialises the device service, then registers both channels, each named and described by
    // the text of its key (NotificationSystem::EnergyNotifications, ::MiscNotifications).
    void Initialize() override;
    // Makes the device's permission request at the first call and keeps it; while it is pending,
    // looks again after each second of engine time. True when the final status is allowed.
    korv::Task<bool> RequestPermissions() override;
    void Clear() override;
    // Title and text rendered in the current locale now; fires at the device's clock now plus the
    // time left until the notification's time (game time); small icon, large icon, big-text style,
    // intent data = userdata, channel = androidChannelId.
    void Schedule(const configs::Notification& notification) override;
    // The device's last tapped notification, once per tap: a tap whose id equals the last one
    // reported gives false.
    bool TryGetLastClickedNotification(std::optional<std::string>& userdata) override;

    // The channels as built by the last Initialize (empty ids before).
    const engine::platform::NotificationChannel& energyChannel() const { return *energyChannel_; }
    const engine::platform::NotificationChannel& otherChanner() const { return *otherChanner_; }
    std::int32_t lastClickedId() const { return lastClickedId_; }

private:
    DeviceSource device_;
    std::unique_ptr<engine::platform::NotificationChannel> energyChannel_, otherChanner_;
    std::shared_ptr<const engine::platform::PermissionRequest> request_;
    std::int32_t lastClickedId_ = 0;
};

}  // namespace tamrows::client
