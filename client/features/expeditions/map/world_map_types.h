#pragma once

#include "engine/content/content_types.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// Registers the world map's location views, its widgets and the close-location warning under
// their scene names (the chapter pictures', the map screen's and the warning's files).
void RegisterWorldMapTypes(engine::content::ContentTypes& types);
// Fills the finish message's chapter slot: the map's chapters pager scrolled to the chapter, and
// that page's chapter view (held by reference, as the tutorial waits across frames for it).
void InstallWorldMapServices();
// Registers their static keys with the expeditions' reflection library (its registration calls
// this).
void RegisterWorldMapReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
