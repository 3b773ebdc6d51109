#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// The schedule rules over made candidates: the placement (silence, allowed hours, minimum delay
// after leaving, postponement limit) and the per-day cap. Reads nothing but its fields and the
// candidates' templates, so tests and benchmarks run it without a profile. Any thread.
struct NotificationPlacement {
    korv::Timestamp now;
    // The player's timezone: hours and days are counted in it.
    korv::Duration timezone;
    std::int32_t allowedFromHour = 9;
    std::int32_t allowedToHour = 20;
    korv::Duration minDelayAfterExit;
    std::int32_t maxNotificationsPerDay = 0;

    // Places the candidates most important (lowest priority) first, stable among equals, and caps
    // each day of the player's timezone: the accepted in time order. With debugDump a rejected
    // candidate stays in the list with its reasons in debugInfo ("Time too close to exit. ",
    // "Postponed too long. ") and takes part in the placement of later ones; a candidate that came
    // with reasons already counts toward no day's cap.
    std::vector<std::shared_ptr<configs::Notification>> Place(std::vector<std::shared_ptr<configs::Notification>> candidates,
                                                              bool debugDump) const;

    // The first time at or after `wanted` that keeps `silence` from every accepted time (sorted):
    // before the first when there is room, else after an accepted time, the slot right after an
    // accepted time at or after `wanted` taken only when its successor lies more than twice the
    // silence after `wanted` and the silence holds before it too; after the last one always.
    static korv::Timestamp FirstFreeSlot(korv::Timestamp wanted, korv::Duration silence, const std::vector<korv::Timestamp>& accepted);
    // The time moved forward into the allowed hours, to the start of the first allowed hour (the
    // same day before them, the next day after them); unchanged within them.
    korv::Timestamp MoveIntoAllowedHours(korv::Timestamp time) const;
    bool InAllowedHours(korv::Timestamp time) const;
};

}  // namespace tamrows::client
