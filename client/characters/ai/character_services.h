#pragma once

namespace tamrows::client {

struct WorldServices;

// Fills what lower floors ask of the world characters: the set-up of the scene's random helpers
// (WorldServices::setUpHelper, placing each around the avatar), whether a floating text's
// character is idle (FloatingText::characterIdle) and the animation a floating text or icon plays
// on its character (FloatingIcon::playCharacterAnimation). Called once by the client program at
// start-up; tests call it on their services.
void InstallCharacterServices(WorldServices& world);

}  // namespace tamrows::client
