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
        const AnimationData* choice = nullptr;
        int matches = 0;
        for (const AnimationData& entry : provider->allAnimations) {
            if (entry.type != type) continue;
            ++matches;
            if (matches == 1 || engine::math::GlobalRandom::Value() * static_cast<float>(matches) < 1.0f) choice = &entry;
        }
        if (choice != nullptr) return choice;
        provider = provider->fallback.get();
    }
    return nullptr;
}

}  // namespace tamrows::client
