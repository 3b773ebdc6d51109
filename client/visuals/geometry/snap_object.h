#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/scene_object.h"
#include "engine/math/vector.h"

namespace tamrows::client {

// The snap points of an authored object, for the placing tools. Main thread.
class SnapObject : public engine::core::Component {
public:
    // Authored offsets.
    std::vector<engine::math::Vector3> snapPoints;

    // For each snap point p: (P.x + d.x, P.y + d.y, P.z − d.z), P the object's world position and
    // d = p turned by the inverse of the object's world rotation. (The mirrored z is the authored
    // data's convention; the tools read the points this way.)
    std::vector<engine::math::Vector3> points() const;

    BOOST_DESCRIBE_CLASS(SnapObject, (), (snapPoints), (), ())
};

}  // namespace tamrows::client
