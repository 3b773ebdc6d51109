/*
 * Keeps a scene attractor's registration in step with its global filter. Scene initialisation and
 * expedition changes both lead to CheckAttractorState, which compares the filter with maybeActive
 * and touches the registry only on a change. Disabling leaves the registry directly.
 */
#include "client/characters/ai/character_attractor.h"

#include <algorithm>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/world/entity/entity_views.h"
#include "client/world/game_scene.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

void CharacterAttractor::OnCreated() {
    entity = FindInParents<EntityController>(true);
    scene = FindInParents<GameScene>(true);
}

void CharacterAttractor::OnEnabled() {
    GameScene* own = scene.Get();
    if (own == nullptr) return;
    // The scene keeps its initialisation listeners: the reference reads none once this is gone.
    own->AddOnInitialized([self = engine::core::ObjectRef<CharacterAttractor>(this)] {
        if (CharacterAttractor* attractor = self.Get()) attractor->CheckAttractorState();
    });
    if (activateWith || deactivateAfter) {
        // Captures `this` directly, so the subscription must not outlive the enabled state;
        // OnDisabled replaces it with an empty one.
        expeditionChanged_ = modules::Expedition::Changed([this] { CheckAttractorState(); }, "CharacterAttractor");
    }
}

void CharacterAttractor::OnDisabled() {
    expeditionChanged_ = korv::Subscription();
    // Leaving is needed only when registered. Clearing the flag afterwards lets the next check
    // after enabling see a change and register again.
    if (maybeActive) LeaveRegistry();
    maybeActive = false;
}

void CharacterAttractor::LeaveRegistry() {
    if (GameScene* own = FindInParents<GameScene>(true)) {
        if (CharacterAttractorRegistry* registry = CharacterAttractorRegistry::Find(*own)) registry->UnregisterAttractor(*this);
    }
}

bool CharacterAttractor::FilterGlobal() const {
    return ActiveAndEnabled() && EntityViewCondition::CheckConditionPair(activateWith.get(), deactivateAfter.get(), entity.Get());
}

// The cheap global conditions come first. With a character list, a null character is refused
// before its config would be read.
bool CharacterAttractor::Filter(const CharacterEntityBehaviour* character) {
    if (!FilterGlobal()) return false;
    if (characters.empty()) return true;
    if (character == nullptr) return false;
    const configs::CharacterData* own = character->character.get();
    return std::any_of(characters.begin(), characters.end(),
                       [own](const ConfigRef<configs::CharacterData>& c) { return configs::GameItem::Equals(c.get(), own); });
}

// With maybeActive false and the filter true, the first call registers and a second returns early,
// so repeated notifications never register twice.
void CharacterAttractor::CheckAttractorState() {
    GameScene* own = scene.Get();
    if (own == nullptr || !own->initializationComplete()) return;
    const bool live = FilterGlobal();
    if (live == maybeActive) return;
    maybeActive = live;
    CharacterAttractorRegistry& registry = CharacterAttractorRegistry::Of(*own);
    if (live) {
        registry.RegisterAttractor(*this);
    } else {
        registry.UnregisterAttractor(*this);
    }
}

engine::math::Vector3 CharacterAttractor::position() const { return Owner().Position(); }

}  // namespace tamrows::client
