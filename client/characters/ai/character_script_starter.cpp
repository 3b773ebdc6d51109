/*
 * Turns the completion of expedition nodes into new actions on the character. OnCreated resolves
 * the entries' nodes and registers waits for the ones still open; a wait that fires looks its
 * entry up by index and hands it to Run. Since waits remember positions, entries must not be
 * reordered or removed between OnCreated and OnDestroying, or a wait would run a different entry.
 */
#include "client/characters/ai/character_script_starter.h"

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters_base/motion/character_ai_routines.h"
#include "client/kernel/game_callbacks.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "shared/economy/shared_utils.h"

namespace tamrows::client::StateScript {

void CharacterScriptStarter::OnCreated() {
    GameCallbacks* callbacks = GameCallbacks::Instance();
    const engine::core::ObjectRef<CharacterScriptStarter> self(this);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        // A node set beforehand wins over the text id, and the lookup accepts whatever node
        // carries that id.
        if (!entry.node && !entry.nodeId.empty()) {
            entry.node = FindAttachedNode(entry.nodeId, [](const configs::ExpeditionNode&) { return true; });
        }
        if (SharedUtils::IsCompleted(entry.node.get()) || callbacks == nullptr) continue;
        // The callback holds the component by reference and the entry by index: it may come after
        // the component is gone (its token is unregistered then, but a copy may be running).
        tokens.push_back(callbacks->WaitForNodeCompleted(entry.node.get(), Action([self, i] {
            CharacterScriptStarter* starter = self.Get();
            if (starter != nullptr && i < starter->entries.size()) starter->Run(starter->entries[i]);
        })));
    }
}

void CharacterScriptStarter::OnDestroying() {
    for (const CallbackToken& token : tokens) token.UnregisterCallback();
    // With the list emptied, a second call has no token left to unregister again.
    tokens.clear();
}

void CharacterScriptStarter::Run(const Entry& entry) {
    auto* character = Owner().Get<CharacterEntityBehaviour>();
    if (character == nullptr) return;
    EntityController* controller = character->EntityBehaviour::controller();
    if (controller == nullptr) return;
    std::shared_ptr<IRoutine> routine;
    // A script name takes precedence over the animation. A name that gives no routine returns
    // before StartActionRaw, so the current action goes on and the entry's animation is not used
    // instead.
    if (!entry.script.empty()) {
        routine = character->GetScript(entry.script, entry.target.Get());
        if (!routine) return;
    } else {
        routine = CharacterAiRoutines::RawAnimation(*controller, entry.animation, std::nullopt, ObstacleEffectType::None,
                                                    CharacterAiRoutines::kForever);
    }
    controller->StartActionRaw(std::move(routine), false);
}

}  // namespace tamrows::client::StateScript
