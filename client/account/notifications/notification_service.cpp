/*
 * Carries the notification system's calls over to the engine host's device service. The device is
 * looked up anew in each operation that needs it, so a host installed later is picked up, and a
 * null answer ends the operation early. Between calls the object keeps its two channels, the
 * permission request and the id of the last reported tap.
 */
#include "client/account/notifications/notification_service.h"

#include <utility>

#include "client/account/notifications/notification_system.h"
#include "client/kernel/await.h"
#include "client/sdk/plugins/sdk_host.h"
#include "engine/host/host.h"
#include "engine/platform/local_notifications.h"
#include "shared/configs/catalog/core/local_notifications.h"

namespace tamrows::client {

namespace {

engine::platform::LocalNotifications* DeviceOfSdkHost() {
    engine::host::Host* host = SdkHost::Current().host;
    return host != nullptr ? &host->Notifications() : nullptr;
}

std::string RenderedText(const korv::localization::LStringPtr& text) { return text ? text->ToString() : std::string(); }

}  // namespace

AndroidNotifications::AndroidNotifications() : AndroidNotifications(DeviceOfSdkHost) {}

AndroidNotifications::AndroidNotifications(DeviceSource device)
    : device_(std::move(device)), energyChannel_(std::make_unique<engine::platform::NotificationChannel>()),
      otherChanner_(std::make_unique<engine::platform::NotificationChannel>()) {}

AndroidNotifications::~AndroidNotifications() = default;

void AndroidNotifications::Initialize() {
    engine::platform::LocalNotifications* device = device_();
    if (device == nullptr) return;
    device->Initialize();
    // The texts are rendered here, so the channels keep this wording until Initialize runs again.
    const std::string energy = NotificationSystem::EnergyNotifications.ToString();
    const std::string other = NotificationSystem::MiscNotifications.ToString();
    *energyChannel_ = {"energy", energy, energy, engine::platform::NotificationImportance::Default};
    *otherChanner_ = {"other", other, other, engine::platform::NotificationImportance::Low};
    for (const engine::platform::NotificationChannel* channel : {energyChannel_.get(), otherChanner_.get()}) {
        device->RegisterChannel(channel->id, channel->name, channel->description, channel->importance);
    }
}

korv::Task<bool> AndroidNotifications::RequestPermissions() {
    // The request is stored after the device is found: a call without a device answers false and
    // leaves request_ empty, so a later call can still ask.
    if (!request_) {
        engine::platform::LocalNotifications* device = device_();
        if (device == nullptr) co_return false;
        request_ = device->RequestPermission();
    }
    // The request is kept: a later call waits on the same answer.
    const std::shared_ptr<const engine::platform::PermissionRequest> request = request_;
    while (request->status() == engine::platform::PermissionStatus::Pending) co_await Await::GetAwaiter(1.0f);
    co_return request->status() == engine::platform::PermissionStatus::Allowed;
}

void AndroidNotifications::Clear() {
    if (engine::platform::LocalNotifications* device = device_()) device->Clear();
}

void AndroidNotifications::Schedule(const configs::Notification& notification) {
    engine::platform::LocalNotifications* device = device_();
    if (device == nullptr) return;
    engine::platform::LocalNotification shown;
    shown.title = RenderedText(notification.header);
    shown.text = RenderedText(notification.text);
    // The time left carries the game time over to the device's own clock: with 90 seconds left and
    // a device clock at 1000, it fires at 1090.
    shown.fireTime = device->Now() + static_cast<double>(notification.time.TimeLeft().Seconds());
    shown.smallIcon = notification.androidIconName;
    shown.largeIconPath = notification.largeIconPath;
    shown.bigTextStyle = true;
    shown.intentData = notification.userdata;
    shown.channel = notification.androidChannelId;
    device->Schedule(std::move(shown));
}

bool AndroidNotifications::TryGetLastClickedNotification(std::optional<std::string>& userdata) {
    // Emptied before the early returns, so a false result never leaves an older value with the
    // caller.
    userdata.reset();
    engine::platform::LocalNotifications* device = device_();
    if (device == nullptr) return false;
    const std::optional<engine::platform::NotificationTap> tap = device->LastTapped();
    if (!tap || tap->id == lastClickedId_) return false;
    // Remembering the id here makes the next call for the same tap return false, even if the
    // caller ignores the data.
    lastClickedId_ = tap->id;
    userdata = tap->intentData;
    return true;
}

}  // namespace tamrows::client
