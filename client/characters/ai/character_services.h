#pragma once

namespace tamrows::client {

struct WorldServices;

// Fills what lower floors ask of the world characters: the set-up of the scene's random helpers
// (WorldServices::setUpHelper: each takes the scene config's helper of its index as its config
// when it has none, and stands around the avatar), whether a floating text's character is idle
// (FloatingText::characterIdle) and the animation a floating text or icon plays on its character
// (FloatingIcon::playCharacterAnimation). Called once by the client program at start-up; tests
// call it on their services.
void InstallCharacterServices(WorldServices& world);

}  // namespace tamrows::client
