#include "shared/configs/live/expeditions/timer_nodes.h"

namespace tamrows::configs {

void ENodeTimer::Activate(ExpeditionNodeProgress& progress) const {
    progress.t = korv::Timestamp::Now() + duration;
}

std::optional<std::string> ENodeTimer::validate() const {
    if (duration.Seconds() <= 0) return "Duration not set";
    return std::nullopt;
}

bool ENodeTimer::ShouldComplete(const ExpeditionNodeProgress& progress) const {
    return progress.t.Passed();
}

}  // namespace tamrows::configs
