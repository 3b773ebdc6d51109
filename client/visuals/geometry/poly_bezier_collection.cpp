/*
 * Looks up a curve by name with a linear scan and returns a pointer into `curves`, valid until
 * that vector changes.
 */
#include "client/visuals/geometry/poly_bezier_collection.h"

namespace tamrows::client {

const NamedPolyBezier* PolyBezierCollection::GetByName(std::optional<std::string_view> name) const {
    const std::string_view wanted = name.value_or(std::string_view());
    for (const NamedPolyBezier& curve : curves) {
        if (curve.name == wanted) return &curve;
    }
    return nullptr;
}

}  // namespace tamrows::client
