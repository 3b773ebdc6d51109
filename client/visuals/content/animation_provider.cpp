/*
 * Picks a random animation of a type from a provider, or from the first one along its fallback
 * chain that has such an entry. The result points into that provider's own list, so it is valid
 * only while the provider lives and its list is unchanged.
 */
#include "client/visuals/content/animation_provider.h"

#include <algorithm>

#include "engine/math/global_random.h"

namespace tamrows::client {

const AnimationData* AnimationProvider::ResolveAnimation(configs::CharacterAnimationType type,
                                                         const AnimationProvider* provider) {
    std::vector<const AnimationProvider*> visited;
    while (provider != nullptr) {
        // A chain that comes back to a provider would ask forever.
        if (std::find(visited.begin(), visited.end(), provider) != visited.end()) return nullptr;
        visited.push_back(provider);
        if (const AnimationData* choice = Choose(type, provider->allAnimations)) return choice;
        provider = provider->fallback.get();
    }
    return nullptr;
}

const AnimationData* AnimationProvider::Choose(configs::CharacterAnimationType type, const std::vector<AnimationData>& entries) {
    const AnimationData* choice = nullptr;
    int matches = 0;
    for (const AnimationData& entry : entries) {
        if (entry.type != type) continue;
        ++matches;
        // A first match is taken without a random draw. With three matches, the first survives
        // with 1/2 * 2/3 = 1/3, the same chance as the others.
        if (matches == 1 || engine::math::GlobalRandom::Value() * static_cast<float>(matches) < 1.0f) choice = &entry;
    }
    return choice;
}

}  // namespace tamrows::client
