#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

struct PresentationServices;
struct WorldServices;

// Registers the character component types ("CharacterAnimation", "CharacterShadow") and the clip-event handler
// "PlayPropsEffect". Start-up, once per host (the handler once per process).
void RegisterCharacterTypes(engine::content::ContentTypes& types);

// Fills the world's character animation slots (a character's animation state by its view name,
// its animation as a slot) and the presentation's character sound information (whether animation
// sounds are on, the gender of the character's shared animation set) from the CharacterAnimation
// components. The client program calls it at start-up. Main thread.
void InstallCharacterAnimationServices(WorldServices& world, PresentationServices& presentation);

}  // namespace tamrows::client
