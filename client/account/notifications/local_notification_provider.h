#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

class PushIconsCache;

// Turns the notification templates of the configuration (NotificationConfig's
// LocalNotificationData elements) into the ordered list of notifications a pause schedules: each
// template's trigger time from the player's state, the candidates placed most important first so
// that they keep their silence from each other, fall into the player's allowed hours, are neither
// too close to leaving nor postponed too far, and at most maxNotificationsPerDay per day. Keeps no
// state between calls but the icon cache and the night-user flag; every call reads the current
// profile, configuration and game time afresh. Made with the notification system on every
// initialisation. Main thread, with a client profile loaded.
class LocalNotificationProvider {
public:
    // The text option pick: an index in [0, count) (count at least 1). The default draws from the
    // engine's global random value; notifications never touch the profile's draws.
    using IndexPicker = configs::LocalNotificationData::IndexPicker;

    // Keeps the cache (null: no large icons) and fixes userIsNightUser from the profile's creation
    // time in the player's timezone.
    explicit LocalNotificationProvider(std::shared_ptr<PushIconsCache> iconsCache, IndexPicker pick = {});

    // Generates, places, caps and validates: the notifications in time order. With debugDump
    // true the list also holds the rejected candidates, each with its reasons in debugInfo
    // ("Blocked by low memory. ", "No event. ", "Time too close to exit. ", "Postponed too long. ").
    std::vector<std::shared_ptr<configs::Notification>> GetNotifications(bool debugDump) const;

    // The hours of the day (player's timezone, both ends included) notifications may fire in:
    // 9 to 20 for an ordinary player, 11 to 22 for a night user.
    void GetAllowedHours(std::int32_t& allowedFromHour, std::int32_t& allowedToHour) const;

    // When the trigger happens for this player, with the one argument of the texts and the link
    // parameter (both empty when the trigger has none); Timestamp::Null when it yields none. An
    // unhandled trigger (BattlePassStart, BattlePassEnd) logs "[NotificationSystem] Unknown push
    // trigger {0}" and yields none.
    korv::Timestamp MakeTrigger(configs::NotificationTrigger trigger, std::string& localeParam, std::string& linkParam) const;

    // True when the profile was created at an hour 0 to 5 or 23 of the player's timezone.
    bool userIsNightUser() const { return userIsNightUser_; }
    const std::shared_ptr<PushIconsCache>& iconsCache() const { return iconsCache_; }

private:
    std::shared_ptr<PushIconsCache> iconsCache_;
    IndexPicker pick_;
    bool userIsNightUser_ = false;
};

}  // namespace tamrows::client
