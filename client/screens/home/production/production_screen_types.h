#pragma once

#include "engine/content/content_types.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

// Registers the production screens' component types and invokables under their scene names: the
// craft screen with its views and the not-enough-power screen, the fuel hearth screen, the
// mansion screen and the power station screen.
void RegisterProductionScreenTypes(engine::content::ContentTypes& types);
// Declares the production screens' static keys to the reflection pass.
void RegisterProductionScreenReflection(korv::TypeRegistrar& registrar);
// Fills the world objects' slots that open the production screens: the craft and power-station
// screens (HomeObjectServices), the mansion screen (WorldObjectServices) and the fuel hearth
// screen (DecorObjectServices). Called once at start-up.
void InstallProductionScreenServices();

}  // namespace tamrows::client
