#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

struct PresentationServices;
struct WorldServices;

// Registers the component types scene files author for the characters ("GameSceneNavigation",
// "CharacterAnimation", "CharacterShadow",
// "BodyBuilderMesh") and the clip-event handler "PlayPropsEffect". The client
// program and the content packer's check call it, once per host (the handler once per process).
void RegisterCharacterTypes(engine::content::ContentTypes& types);

// Fills the world's character animation slots (a character's animation state by its view name,
// its animation as a slot) and the presentation's character sound information (whether animation
// sounds are on, the gender of the character's shared animation set) from the CharacterAnimation
// components. The client program calls it at start-up. Main thread.
void InstallCharacterAnimationServices(WorldServices& world, PresentationServices& presentation);

}  // namespace tamrows::client
