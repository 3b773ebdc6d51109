#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::platform {

// A notification that cannot be scheduled (no such channel, the service not initialised).
class NotificationError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// How loudly a channel's notifications show.
enum class NotificationImportance { None, Min, Low, Default, High };

struct NotificationChannel {
    std::string id, name, description;
    NotificationImportance importance = NotificationImportance::Default;
    bool operator==(const NotificationChannel&) const = default;
};

// One notification handed to the device.
struct LocalNotification {
    std::string title, text;
    // When it fires, in seconds on the device's local clock (LocalNotifications::Now).
    double fireTime = 0;
    std::string smallIcon;
    // A PNG file shown as the large icon, or "".
    std::string largeIconPath;
    bool bigTextStyle = false;
    // Handed back when the player taps it.
    std::string intentData;
    std::string channel;
    bool operator==(const LocalNotification&) const = default;
};

enum class PermissionStatus { Pending, Allowed, Denied };

// The answer to a permission request; pending until the player (here: the script) answers.
class PermissionRequest {
public:
    PermissionStatus status() const { return status_; }

private:
    friend class LocalNotifications;
    PermissionStatus status_ = PermissionStatus::Pending;
};

// The notification the player tapped.
struct NotificationTap {
    int id = 0;
    std::string intentData;
};

// The device's local notification service with channels. Here it is headless: every scheduled
// notification is recorded, its local clock is the given one (the frame loop's virtual real time
// in headless runs), and permission answers and taps are scripted. A notification whose fire
// time has passed counts as shown, also when the time passed while the application was paused.
// Main thread.
class LocalNotifications {
public:
    using LocalClock = std::function<double()>;
    // A service reading `clock` for the device's local time in seconds.
    explicit LocalNotifications(LocalClock clock) : clock_(std::move(clock)) {}

    // Prepares the service; channels and notifications need it first. A second call does nothing.
    void Initialize() { initialized_ = true; }
    bool Initialized() const { return initialized_; }
    // Registers (or updates) the channel `id`. Throws NotificationError before Initialize or for
    // an empty id.
    void RegisterChannel(std::string id, std::string name, std::string description, NotificationImportance importance);
    // The permission request, made at the first call and kept (each later call gives it again).
    std::shared_ptr<const PermissionRequest> RequestPermission();
    // Cancels every scheduled and shown notification (a tap already made is still reported).
    void Clear();
    // Schedules `notification` and gives its id (1, 2, ...; never reused). Throws
    // NotificationError before Initialize or when its channel is not registered.
    int Schedule(LocalNotification notification);
    // The last tap not yet reported by this service, once; none when there is none.
    std::optional<NotificationTap> LastTapped();
    // The device's local clock now, in seconds.
    double Now() const { return clock_(); }

    // What the device shows: the registered channels in id order, the scheduled notifications by
    // id (not cleared), and those among them whose fire time has passed.
    std::vector<NotificationChannel> Channels() const;
    const std::map<int, LocalNotification>& Scheduled() const { return scheduled_; }
    std::vector<int> Shown() const;

    // Scripts the player's answer to the permission request (made first when there is none).
    void ScriptPermission(PermissionStatus status);
    // Scripts a tap on the scheduled notification `id`; false when there is no such notification.
    bool ScriptTap(int id);

private:
    LocalClock clock_;
    bool initialized_ = false;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, LocalNotification> scheduled_;
    std::shared_ptr<PermissionRequest> permission_;
    int nextId_ = 1;
    std::optional<NotificationTap> tapped_;
    int lastReported_ = 0;
};

}  // namespace engine::platform
