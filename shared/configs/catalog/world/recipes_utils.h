#pragma once

#include <cstdint>

#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

// The timer arithmetic shared by the production configs and the decor rewards. Reads the current
// profile's time.
class RecipesUtils {
public:
    // The units ready of a timer started at `time` with one unit per cooldown, at most `max`: max
    // for a zero cooldown, else the whole cooldowns passed (0 while the time lies ahead), capped.
    static std::int32_t SimpleAmountReady(korv::Duration cooldown, korv::Timestamp time, std::int32_t max);
    // The growth stage at now of a run of `duration` finishing at `finish` with `views` stage views:
    // from the finish on, views + 1 and `next` Never; before it, with two views or more, the share of
    // the run passed in steps of duration / views (clamped to 0 .. views - 1) with `next` the start of
    // the following stage (the finish for the last); with fewer views, 0 and the finish.
    static std::int32_t GetGrowthStage(korv::Timestamp finish, korv::Duration duration, std::int32_t views,
                                       korv::Timestamp& next);
};

}  // namespace tamrows::configs
