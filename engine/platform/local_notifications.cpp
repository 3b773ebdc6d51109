/*
 * Keeps the channels, the scheduled notifications and one latest tap in memory, and works out what
 * is shown by comparing fire times with the clock. Initialize has to come first, then
 * RegisterChannel, then Schedule, which refuses an unknown channel. The Script methods write the
 * permission answer and the tap that RequestPermission and LastTapped hand out.
 */
#include "engine/platform/local_notifications.h"

namespace engine::platform {

void LocalNotifications::RegisterChannel(std::string id, std::string name, std::string description,
                                         NotificationImportance importance) {
    if (!initialized_) throw NotificationError("RegisterChannel before Initialize");
    if (id.empty()) throw NotificationError("RegisterChannel: empty channel id");
    // Finds or creates the entry; the assignment below replaces every field, so registering an id
    // again keeps no old value.
    NotificationChannel& channel = channels_[id];
    channel = {id, std::move(name), std::move(description), importance};
}

std::shared_ptr<const PermissionRequest> LocalNotifications::RequestPermission() {
    if (!permission_) permission_ = std::make_shared<PermissionRequest>();
    return permission_;
}

void LocalNotifications::Clear() { scheduled_.clear(); }

int LocalNotifications::Schedule(LocalNotification notification) {
    if (!initialized_) throw NotificationError("Schedule before Initialize");
    if (!channels_.contains(notification.channel)) {
        throw NotificationError("Schedule: no channel \"" + notification.channel + "\"");
    }
    // Taken only after both checks, so a refused notification uses up no id.
    const int id = nextId_++;
    scheduled_.emplace(id, std::move(notification));
    return id;
}

std::optional<NotificationTap> LocalNotifications::LastTapped() {
    // Ids start at 1, so the initial lastReported_ of 0 matches no tap.
    if (!tapped_ || tapped_->id == lastReported_) return std::nullopt;
    lastReported_ = tapped_->id;
    return tapped_;
}

std::vector<NotificationChannel> LocalNotifications::Channels() const {
    std::vector<NotificationChannel> out;
    for (const auto& [id, channel] : channels_) out.push_back(channel);
    return out;
}

std::vector<int> LocalNotifications::Shown() const {
    const double now = Now();
    std::vector<int> out;
    for (const auto& [id, notification] : scheduled_) {
        // A fire time equal to the clock counts: at 10.0, 10.0 is shown and 10.5 is not.
        if (notification.fireTime <= now) out.push_back(id);
    }
    return out;
}

void LocalNotifications::ScriptPermission(PermissionStatus status) {
    if (!permission_) permission_ = std::make_shared<PermissionRequest>();
    permission_->status_ = status;
}

bool LocalNotifications::ScriptTap(int id) {
    const auto found = scheduled_.find(id);
    if (found == scheduled_.end()) return false;
    // Copies the intent data, so the tap outlives a Clear of scheduled_.
    tapped_ = NotificationTap{id, found->second.intentData};
    return true;
}

}  // namespace engine::platform
