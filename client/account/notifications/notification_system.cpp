/*
 * Schedules local notifications when the game pauses and deals with the shown ones when it
 * resumes. Init builds the icon cache and provider, prepares the process-wide service, subscribes
 * to pauses and runs one resume pass itself. A pause fills the stored list alongside the device's
 * schedule; a resume clears the device and starts a coroutine that reads that list, reports taps
 * and shown entries, and collects rewards. The entry number stops a coroutine overtaken by a later
 * pause or resume, and the alive token stops one whose system has gone.
 */
#include "client/account/notifications/notification_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "client/account/notifications/local_notification_provider.h"
#include "client/account/notifications/notification_service.h"
#include "client/account/notifications/push_icons_cache.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/await.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/timing_scopes.h"
#include "client/sdk/ads/ads_controller.h"
#include "client/startup/ingame_actions.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/timing_clock.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/social/notifications.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// Hands out a reference to the one slot, so service() and SetService work on the same pointer. As
// a function-local static it is built at first use, whatever the order in which other statics
// start.
std::shared_ptr<NotificationService>& NotificationServiceSlot() {
    static std::shared_ptr<NotificationService> service;
    return service;
}

// Sends the status module's client event without waiting.
void SendNotificationEvent(const std::string& action, const std::string& detail) {
    auto request = std::make_shared<Status::SendEvent>();
    request->action = action;
    request->detail = detail;
    korv::RequestClientExtensions::Run(*request);
}

std::string NotificationTimeText(korv::Timestamp time) { return time.ToString(); }

}  // namespace

NotificationSystem::NotificationSystem() = default;

NotificationSystem::~NotificationSystem() {
    // Covers a system destroyed without Dispose, which lowers this flag. The schedule may be gone
    // by then, hence the pointer that can be null.
    if (pauseSubscribed_) {
        if (FrameSchedule* schedule = FrameSchedule::Existing()) {
            schedule->OnPause.Remove(Delegate<bool>::Of<&NotificationSystem::OnPause>(this));
        }
    }
    EndWaitingFlows();
}

korv::localization::StaticKeyClass NotificationSystem::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "NotificationSystem";
    type.fields = {StaticKeyField::Key("EnergyNotifications", EnergyNotifications),
                   StaticKeyField::Key("MiscNotifications", MiscNotifications),
                   StaticKeyField::Key("UnexpectedReward", UnexpectedReward)};
    return type;
}

NotificationService& NotificationSystem::service() {
    std::shared_ptr<NotificationService>& service = NotificationServiceSlot();
    // A service set beforehand through SetService is kept; an empty slot, also after
    // SetService(nullptr), is filled with the default one at the next use.
    if (!service) service = GetNotificationService();
    return *service;
}

std::shared_ptr<NotificationService> NotificationSystem::GetNotificationService() { return std::make_shared<AndroidNotifications>(); }

void NotificationSystem::SetService(std::shared_ptr<NotificationService> service) { NotificationServiceSlot() = std::move(service); }

void NotificationSystem::Init() {
    // The factory, when set, replaces the default cache. The provider receives the same shared
    // cache that the system holds.
    iconsCache_ = makeIconsCache ? makeIconsCache() : std::make_shared<PushIconsCache>();
    provider_ = std::make_shared<LocalNotificationProvider>(iconsCache_);
    service().Initialize();
    service().Clear();
    FrameSchedule::Get().OnPause.Add(Delegate<bool>::Of<&NotificationSystem::OnPause>(this));
    pauseSubscribed_ = true;
    // Runs the resume path by hand, so a start of the game also handles notifications shown since
    // the last pause. The service must be initialised by now, as this path clears it.
    OnPause(false);
    System<NotificationSystem>::Init();
    if (PermissionStepCompleted()) {
        RequestPermissionsIfNeeded();
    } else {
        // Subscribing runs the check once at once; the step was just found open, so it listens on.
        expeditionChanged_ = modules::Expedition::Changed([this] { CheckRequestNotifications(); }, "NotificationSystem");
    }
}

void NotificationSystem::Dispose() {
    if (pauseSubscribed_) {
        FrameSchedule::Get().OnPause.Remove(Delegate<bool>::Of<&NotificationSystem::OnPause>(this));
        pauseSubscribed_ = false;
    }
    expeditionChanged_.Reset();
    // Expires the weak pointers held by the handlings, so one that still resumes sees that the
    // system has gone and returns before touching its members.
    alive_.reset();
    EndWaitingFlows();
}

// The permission flow polls the answer and a shown-notification handling waits a frame, both on
// the engine clock of this run: once the system goes, nothing resumes them (and a handling that
// resumed would stop at once), so their frames are ended here.
void NotificationSystem::EndWaitingFlows() {
    permissionRequest_.DestroyIfSuspended();
    // Destroying by suspension state spares a handling that is running at this moment; dropping
    // the tasks afterwards leaves the list empty for a second call from the destructor.
    for (const korv::Task<void>& handling : shownHandlings_) handling.DestroyIfSuspended();
    shownHandlings_.clear();
}

bool NotificationSystem::PermissionStepCompleted() {
    return IsExpeditionNodeCompleted(configs::GlobalConfigs::pushNotificationsRequesting());
}

void NotificationSystem::CheckRequestNotifications() {
    // The check that runs during subscribing comes before the handle is assigned, so it stops at
    // the empty handle. The same test stops a call that arrives after the reset below.
    if (!expeditionChanged_ || !PermissionStepCompleted()) return;
    // The subscription is dropped before asking, so further expedition changes do not start a
    // second permission flow.
    expeditionChanged_.Reset();
    RequestPermissionsIfNeeded();
}

void NotificationSystem::RequestPermissionsIfNeeded() {
    // The task is kept in a member so that EndWaitingFlows can end it while it waits for the
    // player's answer.
    permissionRequest_ = RequestPermissionsAsync();
    AwaitableExtensions::Eat(permissionRequest_);
}

korv::Task<void> NotificationSystem::RequestPermissionsAsync() {
    if (korv::Profile::current() == nullptr) co_return;
    if (ProfileExtra::InstanceReadonly().HasFlag(ProfileFlag::PushNotificationsRequested)) co_return;
    // The flag is requested before the answer is awaited, so a flow that ends while the question
    // is still open does not ask again for this profile once the flag is set.
    auto flag = std::make_shared<ProfileExtra::SetFlagRequest>();
    flag->flag = ProfileFlag::PushNotificationsRequested;
    flag->value = true;
    korv::RequestClientExtensions::Run(*flag);
    // The service lives for the process and keeps its request, but this flow is this system's: it
    // ends with the system (Dispose).
    const bool allowed = co_await service().RequestPermissions();
    // The wait can last long and the profile may have been unloaded meanwhile; the event is then
    // not sent.
    if (korv::Profile::current() == nullptr) co_return;
    SendNotificationEvent("PushNotificationRequestPermissions", allowed ? "allow" : "deny");
}

// Squeezes the schedule for debugging so that the latest notification lands one hour after the
// base, which is five minutes from now. With the latest 36000 seconds after the base the scale is
// 0.1, and a notification 7200 seconds after the base moves to 720 seconds after it. The
// notifications are changed in place.
void NotificationSystem::CompressTimes(std::vector<std::shared_ptr<configs::Notification>>& schedule, bool debugBuild) {
    if (!debugBuild || schedule.empty()) return;
    const korv::Timestamp base = korv::Timestamp::Now() + korv::Duration::Minutes(5);
    korv::Timestamp latest = schedule.front()->time;
    for (const auto& notification : schedule) latest = korv::Timestamp::Max(latest, notification->time);
    const std::int32_t span = (latest - base).Seconds();
    // A latest time equal to the base would make the scale below divide by zero; the times then
    // stay as they are.
    if (span == 0) return;
    const float scale = 3600.0f / static_cast<float>(span);
    for (const auto& notification : schedule) {
        const float offset = static_cast<float>((notification->time - base).Seconds()) * scale;
        notification->time = base + korv::Duration(static_cast<std::int32_t>(offset));
    }
}

std::vector<std::shared_ptr<configs::Notification>> NotificationSystem::DumpNotifications(bool debug) {
    std::vector<std::shared_ptr<configs::Notification>> schedule = provider_->GetNotifications(debug);
    // Compression needs both the switch and a debug build; otherwise the provider's times go
    // through unchanged.
    CompressTimes(schedule, DebugCompressNotifications && korv::BuildVersion::Debug);
    return schedule;
}

void NotificationSystem::HandleClick(const std::shared_ptr<configs::LocalNotificationData>& notificationTemplate,
                                     const std::string& parameter) {
    // A missing template, a template without an action or a missing action runner makes the click
    // do nothing more.
    if (!notificationTemplate || !notificationTemplate->action) return;
    IngameActions* actions = IngameActions::Instance();
    if (actions == nullptr) return;
    AwaitableExtensions::Eat(actions->Run(notificationTemplate->action, ActionValues{parameter}));
}

void NotificationSystem::OnPause(bool paused) {
    const MicroStopwatch whole = MicroStopwatch::Start();
    // Counted on pause and resume alike, so a handling started earlier finds a different number
    // and stops working on the list.
    ++onPauseEntryNumber_;
    std::vector<ScheduledNotification>& stored = ScheduledNotificationStorage::Get();
    if (!paused) {
        // Finished handlings are dropped first, so the list does not grow with each resume; those
        // still waiting stay, as EndWaitingFlows must be able to reach them.
        std::erase_if(shownHandlings_, [](const korv::Task<void>& handling) { return handling.IsCompleted(); });
        shownHandlings_.push_back(HandleShownNotifications(onPauseEntryNumber_));
        AwaitableExtensions::Eat(shownHandlings_.back());
        // Cancels what the last pause scheduled, while the stored list stays: the handling needs
        // it to tell which notifications came due.
        service().Clear();
        whole.Report("NotificationSystem OnPause");
        return;
    }
    const configs::NotificationConfig* config = configs::NotificationConfig::Instance();
    // Without a profile or a config, or with notifications disabled, the pause schedules nothing
    // and leaves the stored list as it was.
    if (korv::Profile::current() == nullptr || config == nullptr ||
        ProfileExtra::InstanceReadonly().HasFlag(ProfileFlag::PushNotificationsDisabled)) {
        whole.Report("NotificationSystem OnPause");
        return;
    }
    std::vector<std::shared_ptr<configs::Notification>> schedule = DumpNotifications(false);
    // From here the list mirrors this pause: each notification handed to the device below gets one
    // entry, and those cut off by a limit get none.
    stored.clear();
    const std::int64_t loopStart = korv::TimingClock::Nanoseconds();
    const bool weakDevice = AdsController::IsLowMemoryDevice();
    korv::ILogger& log = korv::Logger::Current();
    for (std::size_t position = 0; position < schedule.size(); ++position) {
        const configs::Notification& notification = *schedule[position];
        ScheduledNotification entry;
        entry.type = notification.id;
        // An empty link leaves the parameter unset; the click handling reads an unset one as an
        // empty string.
        if (!notification.linkParam.empty()) entry.parameter = notification.linkParam;
        entry.time = notification.time;
        stored.push_back(std::move(entry));
        service().Schedule(notification);
        log.Log(fmt::format("[NotificationSystem] Notification {} scheduled for {}",
                            notification.text ? notification.text->ToString() : std::string(), NotificationTimeText(notification.time)));
        // Whole milliseconds, rounded down: 1,999,999 nanoseconds count as 1.
        const std::int64_t elapsedMs = (korv::TimingClock::Nanoseconds() - loopStart) / 1'000'000;
        const std::size_t scheduled = position + 1;
        // Both tests follow the scheduling: a capped schedule holds the cap plus one.
        if (elapsedMs > config->maxScheduleDurationMs) {
            log.LogWarning(fmt::format("[NotificationSystem] Scheduling took too long: {}ms, scheduled {} of {} notifications", elapsedMs,
                                       scheduled, schedule.size()));
            break;
        }
        // Positions count from zero: with a default cap of 20 the loop stops at position 20, after
        // the 21st notification. On a weak device both caps apply, so the lower one decides.
        const auto at = static_cast<std::int64_t>(position);
        if (at >= config->maxNotificationsDefault || (weakDevice && at >= config->maxNotificationsWeakDevice)) {
            log.LogWarning(fmt::format("[NotificationSystem] Too many notifications scheduled: {} of {} notifications (is weak device {})",
                                       scheduled, schedule.size(), weakDevice ? "True" : "False"));
            break;
        }
    }
    whole.Report("NotificationSystem OnPause");
}

korv::Task<void> NotificationSystem::HandleShownNotifications(std::uint32_t entryNumber) {
    // Copied before the first wait, because afterwards the system may be gone and its members
    // unreadable. Each wait below is followed by a test of this pointer before a member is used.
    const std::weak_ptr<bool> alive = alive_;
    co_await Await::GetAwaiter(0.0f);
    if (alive.expired() || korv::Profile::current() == nullptr) co_return;
    std::vector<ScheduledNotification>& stored = ScheduledNotificationStorage::Get();
    korv::ILogger& log = korv::Logger::Current();

    std::optional<std::string> userdata;
    // Asking marks the tap as reported, so a tap without user data is used up here and has no
    // further effect.
    if (service().TryGetLastClickedNotification(userdata) && userdata) {
        log.Log("[NotificationSystem] Notification " + *userdata + " was clicked");
        SendNotificationEvent("PushNotificationsOpen", *userdata);
        // The id may match no template. The open event has been sent by then, and just the action
        // is skipped.
        const auto clicked = configs::GameData::Get<configs::LocalNotificationData>(*userdata, false);
        std::string parameter;
        // Looked up before the list is trimmed below. The first entry of that type gives the
        // parameter; without a match it stays empty.
        for (const ScheduledNotification& entry : stored) {
            if (entry.type == *userdata) {
                parameter = entry.parameter.value_or(std::string());
                break;
            }
        }
        if (clicked) HandleClick(clicked, parameter);
    }

    const korv::Timestamp now = korv::Timestamp::Now();
    std::string earliest = "none";
    if (!stored.empty()) {
        korv::Timestamp first = stored.front().time;
        // The minimum is searched for, so the log line does not depend on the order of the list.
        for (const ScheduledNotification& entry : stored) first = korv::Timestamp::Min(first, entry.time);
        earliest = NotificationTimeText(first);
    }
    log.Log(fmt::format("[NotificationSystem] Saved list before: {} notifications, min time {}, now {}", stored.size(), earliest,
                        NotificationTimeText(now)));

    // Entries not earlier than now were never shown.
    std::erase_if(stored, [now](const ScheduledNotification& entry) { return entry.time >= now; });
    if (stored.empty()) co_return;
    // Sent before the loop below removes entries, so the event carries the full list of
    // notifications that came due.
    SendNotificationEvent("PushNotificationsShow", korv::Serialization::SerializeToString(stored, true));

    // Works from the back, so removing an entry is a plain pop. The conditions are tested again
    // after each reward request, and the alive test stands before the entry number because that
    // number is a member of the system.
    while (!stored.empty() && !alive.expired() && onPauseEntryNumber_ == entryNumber) {
        const std::string type = stored.back().type;
        const auto notificationTemplate = configs::GameData::Get<configs::LocalNotificationData>(type, false);
        const bool collectable = notificationTemplate && !notificationTemplate->reward.empty() &&
                                 modules::Notifications::InstanceReadonly().CanCollectForNotification(notificationTemplate);
        // Entries with no template, no reward or a reward that cannot be collected now are dropped
        // without a request.
        if (!collectable) {
            stored.pop_back();
            continue;
        }
        auto request = std::make_shared<modules::Notifications::CollectNotificationReward>();
        request->notification = notificationTemplate;
        // The entry stays in the list while the request is out, so a handling that ends during
        // this wait leaves it there for the next resume, unless a pause rewrites the list first.
        const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
        if (alive.expired()) co_return;
        // A pause or resume while the request was out rewrote or took over the list: its last
        // entry is no longer this one.
        if (onPauseEntryNumber_ == entryNumber && !stored.empty()) stored.pop_back();
        // Rewards already granted are shown even when a later pause or resume has taken over the
        // list; the loop condition then ends this handling. A null response or one without rewards
        // shows no screen.
        if (response && !response->rewards.empty()) {
            auto screen = std::make_shared<RewardScreen::RewardScreenData>(response->rewards);
            screen->header = std::make_shared<korv::localization::Lkey<>>(UnexpectedReward);
            AutoScreens::ShowLater(screen, true, false);
        }
    }
}

}  // namespace tamrows::client
