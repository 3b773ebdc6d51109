/*
 * Registers the world's component types by handing one registrar to four group functions in turn,
 * with no registrations of its own.
 */
#include "client/world/world_types.h"

#include "client/world/world_type_groups.h"

namespace tamrows::client {

void RegisterWorldTypes(engine::content::ContentTypes& types) {
    detail::RegisterCurveTypes(types);
    detail::RegisterSceneAndEntityTypes(types);
    detail::RegisterRenderingTypes(types);
    detail::RegisterMeshAndTerrainTypes(types);
}

}  // namespace tamrows::client
