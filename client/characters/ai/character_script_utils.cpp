/*
 * Turns an object's state into a character's routine: the settings translate the state into a
 * script name and an animation, and the script wins when both are given.
 */
#include "client/characters/ai/character_script_utils.h"

#include <string>

#include "client/characters/ai/character_attractor_routines.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/kernel/engine_seams.h"
#include "client/world/entity/entity_controller.h"

namespace tamrows::client::StateScript {

std::shared_ptr<IRoutine> CharacterScriptUtils::GetCharacterRoutine(configs::AttractorObjectState state,
                                                                    CharacterEntityBehaviour& character,
                                                                    const configs::EntityAttractorSettings& attractorSettings,
                                                                    EntityController* target) {
    std::string script;
    configs::CharacterAnimationType animation = configs::CharacterAnimationType::None;
    attractorSettings.GetScriptAndAnimation(state, script, animation);
    // The script's result is final: if GetScript gives none, the animation is not tried. The
    // target may be null on this path.
    if (!script.empty()) return character.GetScript(script, target);
    if (animation == configs::CharacterAnimationType::None) return nullptr;
    EntityController* scope = character.EntityBehaviour::controller();
    // The interaction takes both controllers by reference, so a missing one means no routine.
    if (scope == nullptr || target == nullptr) return nullptr;
    // The argument is drawn anew on each call: a random value of 0.5 gives 3 + 2 * 0.5 = 4.
    return CharacterAttractorRoutines::InteractWithEntity(*scope, *target, animation, 3.0f + 2.0f * Engine::RandomValue(),
                                                          configs::CharacterAnimationType::Walk);
}

}  // namespace tamrows::client::StateScript
