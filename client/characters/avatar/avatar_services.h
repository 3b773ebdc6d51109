#pragma once

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

struct WorldObjectServices;
struct WorldServices;

// The scene component types of the avatar: "PlayerAvatar", "PlayerAvatarAnimationTrigger".
// Called by RegisterClientCharacterTypes.
void RegisterAvatarTypes(engine::content::ContentTypes& types);

// Fills the world's avatar slots (whether the avatar exists, its gesture control, the spawn at
// every scene load, the interruption, the halt, the extra clothing of scene conditions) and the
// world objects' (the saved cell, a walk to a point, a walk to the pointer's point) with the
// player avatar. Called once by the client program at start-up; tests call it on their services.
void InstallAvatarServices(WorldServices& world, WorldObjectServices& objects);

}  // namespace tamrows::client
