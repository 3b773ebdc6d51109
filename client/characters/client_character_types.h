#pragma once

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The one registration entry of the characters that act in the world: the scene component types
// of the avatar, the attractors and character scripts, the clothing screens and the avatar editor,
// and the cutscene screen with its views, each under its scene name. Called once by the client
// program's start-up and by the content packer's scene check, after the world objects' entry.
void RegisterClientCharacterTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
