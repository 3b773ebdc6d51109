/*
 * Binds each concrete component class of the character AI to the text name under which the content
 * system knows it. The names are plain strings, so renaming a class does not rename its entry.
 */
#include "client/characters/ai/character_ai_types.h"

#include "client/characters/ai/character_attractor_follow.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/ai/character_script.h"
#include "client/characters/ai/character_script_starter.h"
#include "client/characters/ai/home_entity_attractors.h"
#include "client/characters/ai/scripted_attractor.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

// CharacterAttractor has no entry because it leaves CharacterControl pure and cannot be created
// itself; only derived kinds can. The StateScript classes are registered without their scope in
// the name.
void RegisterCharacterAiTypes(engine::content::ContentTypes& types) {
    types.Component<CharacterAttractorFollow>("CharacterAttractorFollow");
    types.Component<ScriptedAttractor>("ScriptedAttractor");
    types.Component<CatBedAttractor>("CatBedAttractor");
    types.Component<PlaneAttractor>("PlaneAttractor");
    types.Component<CharacterEntityBehaviour>("CharacterEntityBehaviour");
    types.Component<StateScript::CharacterScript>("CharacterScript");
    types.Component<StateScript::GlobalCharacterScripts>("GlobalCharacterScripts");
    types.Component<StateScript::CharacterScriptStarter>("CharacterScriptStarter");
}

}  // namespace tamrows::client
