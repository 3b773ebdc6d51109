#include "client/characters/ai/character_script_utils.h"

#include <string>

#include "client/characters/ai/character_entity_behaviour.h"

namespace tamrows::client::StateScript {

std::shared_ptr<IRoutine> CharacterScriptUtils::GetCharacterRoutine(configs::AttractorObjectState state,
                                                                    CharacterEntityBehaviour& character,
                                                                    const configs::EntityAttractorSettings& attractorSettings,
                                                                    EntityController* target) {
    std::string script;
    configs::CharacterAnimationType animation = configs::CharacterAnimationType::None;
    attractorSettings.GetScriptAndAnimation(state, script, animation);
    if (!script.empty()) return character.GetScript(script, target);
    if (animation == configs::CharacterAnimationType::None) return nullptr;
    // The interaction with the target (CharacterAttractorRoutines::InteractWithEntity) comes with the attractor routines.
    return nullptr;
}

}  // namespace tamrows::client::StateScript
