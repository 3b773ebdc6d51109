/*
 * Places authored snap offsets around the object, returning a new list in the order of
 * `snapPoints`.
 */
#include "client/visuals/geometry/snap_object.h"

namespace tamrows::client {

std::vector<engine::math::Vector3> SnapObject::points() const {
    const engine::math::Vector3 origin = Owner().Position();
    const engine::math::Quaternion inverse = Owner().Rotation().Inverse();
    std::vector<engine::math::Vector3> result;
    result.reserve(snapPoints.size());
    for (const engine::math::Vector3 p : snapPoints) {
        const engine::math::Vector3 d = inverse * p;
        // Position z 5 with a turned offset z of 2 gives 3.
        result.push_back({origin.x + d.x, origin.y + d.y, origin.z - d.z});
    }
    return result;
}

}  // namespace tamrows::client
