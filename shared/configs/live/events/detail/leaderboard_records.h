#pragma once

// The leaderboard service records the rating and event-leaderboard rules build alike.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "shared/contracts/leaderboards.h"
#include "shared/contracts/time_types.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs::detail {

// The game time as the service's pivot time.
inline quarnel::DateTime ToPivotTime(korv::Timestamp time) {
    return quarnel::DateTime(std::chrono::duration_cast<quarnel::Ticks>(std::chrono::seconds(time.value)));
}

// The service's time back as a game timestamp (whole seconds).
inline korv::Timestamp ToTimestamp(quarnel::DateTime time) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    return korv::Timestamp(static_cast<std::int32_t>(seconds));
}

// A player's score record.
inline std::shared_ptr<quarnel::tle::TLEPlayerScore> PlayerScore(std::string playerId, std::int64_t score) {
    auto entry = std::make_shared<quarnel::tle::TLEPlayerScore>();
    entry->PlayerId = std::move(playerId);
    entry->Score = score;
    return entry;
}

}  // namespace tamrows::configs::detail
