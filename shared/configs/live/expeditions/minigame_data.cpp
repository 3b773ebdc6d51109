/*
 * Follows replacement links from the requested variant to the end of the chain and returns that
 * last variant only if its scene exists.
 */
#include "shared/configs/live/expeditions/minigame_data.h"

namespace tamrows::configs {

const MinigameVariant* MinigameVariant::GetPlayableVariant(const MinigameVariant* requested,
                                                           const std::function<bool(const std::string&)>& sceneExists) {
    const MinigameVariant* variant = requested;
    // Two variants that replace each other use up the count and yield null.
    for (std::int32_t examined = 0; variant != nullptr && examined < kMaxReplacementWalk; ++examined) {
        if (!variant->replacement) return !variant->sceneName.empty() && sceneExists(variant->sceneName) ? variant : nullptr;
        variant = variant->replacement.get();
    }
    return nullptr;
}

}  // namespace tamrows::configs
