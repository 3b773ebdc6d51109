#include "shared/configs/live/events/marathon_event.h"

namespace tamrows::configs {

void MarathonGameEventData::Init() {
    std::uint32_t total = 0;
    if (questPools) {
        for (const auto& pool : *questPools) total += static_cast<std::uint32_t>(pool.questCount);
    }
    totalQuestCount_ = static_cast<std::int32_t>(total);
    GameEventData::Init();
}

}  // namespace tamrows::configs
