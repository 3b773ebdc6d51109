#pragma once

#include "engine/content/content_types.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

struct WorldObjectServices;

// Registers the map tools' component types and button handlers under their scene names.
void RegisterMapToolTypes(engine::content::ContentTypes& types);
// Registers the map tools' static keys with the home screens' reflection library.
void RegisterMapToolReflection(korv::TypeRegistrar& registrar);
// Fills the tool slots the world objects open: the entity editing tool and the tileable editing
// tool (HomeObjectServices) and the map position tool (`services`).
void InstallMapToolServices(WorldObjectServices& services);

}  // namespace tamrows::client
