#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "engine/math/color.h"
#include "engine/math/color_gradient.h"
#include "engine/math/curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

// The file form of the math types: objects of their components by name.
namespace engine::math {
BOOST_DESCRIBE_STRUCT(Vector2, (), (x, y))
BOOST_DESCRIBE_STRUCT(Vector3, (), (x, y, z))
BOOST_DESCRIBE_STRUCT(Vector4, (), (x, y, z, w))
BOOST_DESCRIBE_STRUCT(Quaternion, (), (x, y, z, w))
BOOST_DESCRIBE_STRUCT(Color, (), (r, g, b, a))
// Bytes 0 to 255.
BOOST_DESCRIBE_STRUCT(Color32, (), (r, g, b, a))
BOOST_DESCRIBE_STRUCT(CurveKey, (), (time, value, inSlope, outSlope))
BOOST_DESCRIBE_STRUCT(GradientColorKey, (), (color, time))
BOOST_DESCRIBE_STRUCT(GradientAlphaKey, (), (alpha, time))
}  // namespace engine::math

namespace engine::content::detail {

// The file forms of a curve ({"keys": [...]}) and a gradient ({"colorKeys": [...], "alphaKeys": [...]}).
struct CurveForm {
    std::vector<math::CurveKey> keys;
    BOOST_DESCRIBE_CLASS(CurveForm, (), (keys), (), ())
};
struct GradientForm {
    std::vector<math::GradientColorKey> colorKeys;
    std::vector<math::GradientAlphaKey> alphaKeys;
    BOOST_DESCRIBE_CLASS(GradientForm, (), (colorKeys, alphaKeys), (), ())
};

}  // namespace engine::content::detail
