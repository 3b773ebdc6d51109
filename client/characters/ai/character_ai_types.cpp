#include "client/characters/ai/character_ai_types.h"

#include "client/characters/ai/character_attractor_follow.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/ai/home_entity_attractors.h"
#include "client/characters/ai/scripted_attractor.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

void RegisterCharacterAiTypes(engine::content::ContentTypes& types) {
    types.Component<CharacterAttractorFollow>("CharacterAttractorFollow");
    types.Component<ScriptedAttractor>("ScriptedAttractor");
    types.Component<CatBedAttractor>("CatBedAttractor");
    types.Component<PlaneAttractor>("PlaneAttractor");
    types.Component<CharacterEntityBehaviour>("CharacterEntityBehaviour");
}

}  // namespace tamrows::client
