#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/delegate.h"
#include "client/kernel/local_storage.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/system.h"

namespace tamrows::configs {
class LocalNotificationData;
class Notification;
}  // namespace tamrows::configs

namespace tamrows::client {

class LocalNotificationProvider;
class NotificationService;
class PushIconsCache;

// One notification handed to the device: the text id of the template that produced it, its link
// parameter (none when the trigger gives none) and when it fires.
struct ScheduledNotification {
    std::string type;
    std::optional<std::string> parameter;
    korv::Timestamp time;
};
BOOST_DESCRIBE_STRUCT(ScheduledNotification, (), (type, parameter, time))

// The client system of local push notifications. Each pause asks the provider for the schedule,
// hands it to the device service and keeps it in local storage; each resume (and the start)
// cancels what is pending, reports the tapped notification (running its template's action) and
// the shown ones, and hands out the rewards of the shown ones, latest first. It asks once per
// profile for the notification permission, after the new-player step configured for it. Made
// anew on every initialisation (default order); the device service lives for the process. Main
// thread.
class NotificationSystem : public System<NotificationSystem> {
public:
    // The local-storage record "NotificationSystem.ScheduledNotificationStorage": the list of the
    // last schedule, one object for the run (the pause handler clears and refills it, the resume
    // handling removes entries; local storage writes it after every pause handler).
    struct ScheduledNotificationStorage : LocalStorageData<ScheduledNotificationStorage, std::vector<ScheduledNotification>> {
        static constexpr std::string_view owner = "NotificationSystem";
        static constexpr std::string_view name = "ScheduledNotificationStorage";
    };

    // Name and description of the energy channel and of the other channel; the header of the
    // reward screen of notification rewards.
    static inline korv::localization::Lkey<> EnergyNotifications = "Energy restored notifications";
    static inline korv::localization::Lkey<> MiscNotifications = "Other notifications";
    static inline korv::localization::Lkey<> UnexpectedReward = "Неожиданный подарочек";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    NotificationSystem();
    ~NotificationSystem() override;

    // In order: the icon cache and the provider over it; the service's Initialize and Clear (nothing
    // an earlier run scheduled survives a start); OnPause on FrameSchedule::OnPause; OnPause(false)
    // at once (a tap or shown notifications of the time the app was closed); the base Init; then
    // the permission request when its new-player step is completed (a missing step counts as
    // completed), else the deferred trigger on the Expedition module's changes.
    void Init() override;
    // Stops listening to pauses and to the Expedition module; a running reward hand-out stops at
    // its next entry.
    void Dispose() override;

    // The pause handler: true when the application goes to the background or quits, false when it
    // returns. See the class comment; the whole handler is timed as "NotificationSystem OnPause".
    void OnPause(bool paused);
    // The schedule a pause would produce now (with `debug` also the rejected candidates with their
    // reasons), after the debug compression. For debugging tools.
    std::vector<std::shared_ptr<configs::Notification>> DumpNotifications(bool debug);
    // Runs the template's action through the in-game actions with the one parameter; nothing for a
    // template without action.
    void HandleClick(const std::shared_ptr<configs::LocalNotificationData>& notificationTemplate, const std::string& parameter);
    // Unless the profile flag PushNotificationsRequested is set: sets it (sent without waiting),
    // awaits the service's permission request and sends "PushNotificationRequestPermissions" with
    // "allow" or "deny". Nobody awaits it.
    void RequestPermissionsIfNeeded();
    // The deferred trigger: once the permission step is completed, stops listening and requests.
    void CheckRequestNotifications();

    // Squeezes the schedule into the hour after now + 5 minutes, in debug builds only.
    bool DebugCompressNotifications = false;

    // The device service of the process: made at the first use (an AndroidNotifications).
    static NotificationService& service();
    // A new AndroidNotifications.
    static std::shared_ptr<NotificationService> GetNotificationService();
    // Replaces the process's service (null: the next use makes a new one). Tests, local tools.
    static void SetService(std::shared_ptr<NotificationService> service);
    // Makes the icon cache of each Init; empty: a PushIconsCache over the client's sources. Tests
    // give a cache over their own folder and catalogue.
    static inline std::function<std::shared_ptr<PushIconsCache>()> makeIconsCache;

    const std::shared_ptr<LocalNotificationProvider>& provider() const { return provider_; }
    const std::shared_ptr<PushIconsCache>& iconsCache() const { return iconsCache_; }
    std::uint32_t onPauseEntryNumber() const { return onPauseEntryNumber_; }
    // Whether the deferred permission trigger still listens to the Expedition module.
    bool waitingForPermissionStep() const { return static_cast<bool>(expeditionChanged_); }

    // The debug compression of step 5 on a schedule (times changed in place); `debugBuild` stands
    // for the build's flag.
    static void CompressTimes(std::vector<std::shared_ptr<configs::Notification>>& schedule, bool debugBuild);

private:
    // The shown-notification handling a resume starts: the tap, the shown list and the rewards.
    korv::Task<void> HandleShownNotifications(std::uint32_t entryNumber);
    korv::Task<void> RequestPermissionsAsync();
    // Ends the flows above that still wait (Dispose, destructor).
    void EndWaitingFlows();
    // Whether the new-player step of the permission request is completed (none: yes).
    static bool PermissionStepCompleted();

    std::shared_ptr<PushIconsCache> iconsCache_;
    std::shared_ptr<LocalNotificationProvider> provider_;
    std::uint32_t onPauseEntryNumber_ = 0;
    bool pauseSubscribed_ = false;
    korv::Subscription expeditionChanged_;
    // Dropped on disposal: a hand-out or a request still running finds it gone and stops.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The permission flow under way (RequestPermissionsIfNeeded) and the shown-notification
    // handlings of resumes not yet ended; what still waits is ended when the system goes.
    korv::Task<void> permissionRequest_;
    std::vector<korv::Task<void>> shownHandlings_;
};

}  // namespace tamrows::client

KORV_PUBLIC_SET_SERIALIZATION(tamrows::client::ScheduledNotification)
