/*
 * Turns the current script name into a routine for the character.
 */
#include "client/characters/ai/scripted_attractor.h"

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/world/entity/entity_controller.h"

namespace tamrows::client {

std::shared_ptr<IRoutine> ScriptedAttractor::CharacterControl(CharacterEntityBehaviour& character, IEntityActionScope&) {
    // GetScript is virtual, so a subclass can answer with another name on each call.
    std::shared_ptr<IRoutine> routine = character.GetScript(GetScript(), entity.Get());
    if (!routine) SetEnabled(false);
    return routine;
}

}  // namespace tamrows::client
