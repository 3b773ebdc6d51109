#include "client/world/world_types.h"

#include "client/visuals/geometry/poly_bezier_collection.h"

namespace tamrows::client {

void RegisterWorldTypes(engine::content::ContentTypes& types) {
    types.Component<PolyBezierCollection>("PolyBezierCollection");
}

}  // namespace tamrows::client
