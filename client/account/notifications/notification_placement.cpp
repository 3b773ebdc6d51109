#include "client/account/notifications/notification_placement.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

namespace tamrows::client {

namespace {

// A placement gives up moving a candidate after this many rounds of slot search and hour move;
// each round moves it forward, so this only guards against a configuration that never settles.
constexpr int kMaxPlacementRounds = 1000;

std::int32_t NotificationPriority(const configs::Notification& notification) {
    return notification.data != nullptr ? notification.data->priority : 0;
}

}  // namespace

korv::Timestamp NotificationPlacement::FirstFreeSlot(korv::Timestamp wanted, korv::Duration silence,
                                                     const std::vector<korv::Timestamp>& accepted) {
    if (accepted.empty()) return wanted;
    // Whole seconds in 64 bits: the walk compares sums of times and silences without wrapping, and
    // stays inline, as it runs once per accepted time for every candidate.
    const std::int64_t f = wanted.ToUnixTimeSeconds();
    const std::int64_t l = silence.value;
    const auto slotAt = [](std::int64_t seconds) { return korv::Timestamp(static_cast<std::int32_t>(seconds)); };
    if (f < accepted.front().ToUnixTimeSeconds() && accepted.front().ToUnixTimeSeconds() - f > l) return wanted;
    // Every accepted time before the last one earlier than `wanted` has a successor not after
    // `wanted`, so none of them can give the slot: the walk starts at that last earlier one.
    const auto firstNotEarlier = std::lower_bound(accepted.begin(), accepted.end(), wanted);
    const std::size_t start = firstNotEarlier == accepted.begin() ? 0 : static_cast<std::size_t>(firstNotEarlier - accepted.begin()) - 1;
    const std::size_t count = accepted.size();
    for (std::size_t i = start; i + 1 < count; ++i) {
        const std::int64_t a = accepted[i].ToUnixTimeSeconds();
        const std::int64_t n = accepted[i + 1].ToUnixTimeSeconds();
        if (a < f) {
            if (n <= f) continue;
            const std::int64_t candidate = std::max(f, a + l);
            if (n - candidate >= l) return slotAt(candidate);
        } else if (n > f + 2 * l && n - (a + l) >= l) {
            // The silence holds on both sides of the slot, and the slot is not much later than wanted.
            return slotAt(a + l);
        }
    }
    // The last accepted time always gives a slot.
    const std::int64_t last = accepted.back().ToUnixTimeSeconds();
    return slotAt(last < f ? std::max(f, last + l) : last + l);
}

korv::Timestamp NotificationPlacement::MoveIntoAllowedHours(korv::Timestamp time) const {
    const std::int32_t hour = time.Hour(timezone);
    if (hour < allowedFromHour) return time.AddHours(allowedFromHour - hour).ToStartOfHour();
    if (hour > allowedToHour) return time.AddHours(allowedFromHour - hour + 24).ToStartOfHour();
    return time;
}

bool NotificationPlacement::InAllowedHours(korv::Timestamp time) const {
    const std::int32_t hour = time.Hour(timezone);
    return hour >= allowedFromHour && hour <= allowedToHour;
}

std::vector<std::shared_ptr<configs::Notification>> NotificationPlacement::Place(
    std::vector<std::shared_ptr<configs::Notification>> candidates, bool debugDump) const {
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return NotificationPriority(*a) < NotificationPriority(*b);
    });
    std::vector<std::shared_ptr<configs::Notification>> accepted;
    std::vector<korv::Timestamp> times;
    accepted.reserve(candidates.size());
    times.reserve(candidates.size());
    const korv::Timestamp earliest = now + minDelayAfterExit;
    for (auto& candidate : candidates) {
        const korv::Duration silence = candidate->data != nullptr ? candidate->data->minSilenceAround : korv::Duration();
        const korv::Duration postpone =
            candidate->data != nullptr ? candidate->data->maxNotificationPostpone : korv::Duration::Days(1);
        const korv::Timestamp wanted = candidate->time;
        korv::Timestamp time = wanted;
        for (int round = 0; round < kMaxPlacementRounds; ++round) {
            const korv::Timestamp slot = FirstFreeSlot(time, silence, times);
            time = MoveIntoAllowedHours(slot);
            if (time == slot) break;
        }
        const bool tooClose = time < earliest;
        const bool tooLate = !(time < wanted + postpone);
        if (tooClose || tooLate) {
            if (!debugDump) continue;
            if (tooClose) candidate->debugInfo += "Time too close to exit. ";
            if (tooLate) candidate->debugInfo += "Postponed too long. ";
        }
        candidate->time = time;
        const auto at = std::upper_bound(times.begin(), times.end(), time);
        const auto index = at - times.begin();
        times.insert(at, time);
        accepted.insert(accepted.begin() + index, std::move(candidate));
    }

    // The per-day cap over what a pause would schedule (the debug-only entries count nowhere).
    if (maxNotificationsPerDay < 0) return accepted;
    std::map<std::int32_t, std::vector<std::size_t>> days;
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        if (accepted[i]->debugInfo.empty()) days[accepted[i]->time.Day(timezone)].push_back(i);
    }
    std::vector<bool> removed(accepted.size(), false);
    bool anyRemoved = false;
    for (auto& [day, indexes] : days) {
        if (indexes.size() <= static_cast<std::size_t>(maxNotificationsPerDay)) continue;
        // Time order already; a stable sort by priority keeps the earlier first among equals.
        std::stable_sort(indexes.begin(), indexes.end(), [&](std::size_t a, std::size_t b) {
            return NotificationPriority(*accepted[a]) < NotificationPriority(*accepted[b]);
        });
        for (std::size_t k = static_cast<std::size_t>(maxNotificationsPerDay); k < indexes.size(); ++k) {
            removed[indexes[k]] = true;
            anyRemoved = true;
        }
    }
    if (!anyRemoved) return accepted;
    std::vector<std::shared_ptr<configs::Notification>> kept;
    kept.reserve(accepted.size());
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        if (!removed[i]) kept.push_back(std::move(accepted[i]));
    }
    return kept;
}

}  // namespace tamrows::client
