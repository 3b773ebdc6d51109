#pragma once

#include "engine/content/content_types.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

struct HomeObjectServices;
struct WorldObjectServices;

// Registers the station screens' component types and invokables (the order board, the plane, the
// trader, the research station and the passport) under their scene names.
void RegisterStationScreenTypes(engine::content::ContentTypes& types);
// Declares the station screens' static keys to the reflection pass.
void RegisterStationScreenReflection(korv::TypeRegistrar& registrar);
// Fills the world objects' slots of the screens the service buildings open: the order board and
// the plane (WorldObjectServices), the research station and the trader (HomeObjectServices).
void InstallStationScreenServices(WorldObjectServices& services, HomeObjectServices& homeServices);

}  // namespace tamrows::client
