#pragma once

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The scene component types of the characters' attractors: "CharacterAttractorFollow",
// "ScriptedAttractor", "CatBedAttractor", "PlaneAttractor", the character behaviour
// "CharacterEntityBehaviour", and the scripts: "CharacterScript", "GlobalCharacterScripts",
// "CharacterScriptStarter". Called by RegisterClientCharacterTypes.
void RegisterCharacterAiTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
