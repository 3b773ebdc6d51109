#include "shared/configs/catalog/world/recipes_utils.h"

#include <algorithm>

namespace tamrows::configs {

std::int32_t RecipesUtils::SimpleAmountReady(korv::Duration cooldown, korv::Timestamp time, std::int32_t max) {
    if (cooldown.Seconds() == 0) return max;
    return std::min((korv::Timestamp::Now() - time) / cooldown, max);
}

std::int32_t RecipesUtils::GetGrowthStage(korv::Timestamp finish, korv::Duration duration, std::int32_t views,
                                          korv::Timestamp& next) {
    const korv::Timestamp now = korv::Timestamp::Now();
    if (now >= finish) {
        next = korv::Timestamp::Never;
        return views + 1;
    }
    if (views < 2) {
        next = finish;
        return 0;
    }
    const korv::Timestamp start = finish - duration;
    const korv::Duration step = duration / views;
    const std::int32_t stage = std::clamp(step.Seconds() > 0 ? (now - start) / step : 0, 0, views - 1);
    next = stage == views - 1 ? finish : start + step * (stage + 1);
    return stage;
}

}  // namespace tamrows::configs
