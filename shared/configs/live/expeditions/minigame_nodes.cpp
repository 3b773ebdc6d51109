#include "shared/configs/live/expeditions/minigame_nodes.h"

namespace tamrows::configs {

void SwampMinigameState::EnsureLength(std::int32_t count) {
    const auto size = static_cast<std::size_t>(count < 0 ? 0 : count);
    if (!history) history.emplace();
    if (history->size() != size) history->resize(size);
}

void SwampMinigameState::ActivatePosition(std::int32_t width) {
    std::int32_t flags = 0;
    if (sidePos < 1) flags |= static_cast<std::int32_t>(SwampMinigameStepState::Left);
    if (sidePos >= width - 1) flags |= static_cast<std::int32_t>(SwampMinigameStepState::Right);
    stepState = static_cast<SwampMinigameStepState>(flags);
}

}  // namespace tamrows::configs
