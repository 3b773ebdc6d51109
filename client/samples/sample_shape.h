#pragma once

#include <cstdint>
#include <utility>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "engine/content/content_types.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace tamrows::client {

// The outlines a sample shape can take.
enum class SampleShapeKind : std::int32_t {
    // A box: `size` wide, high and deep; its lid (the top quarter) in `accent`.
    Box,
    // A half ellipsoid of `size`, `count` bumps of `accent` on its crown.
    Dome,
    // `count` pointed blades spread over `size` (x and z), each up to `size.y` high, tips in `accent`.
    Tufts,
    // A low slab of `size` with `count` furrows across it, every other one in `accent`.
    Field,
};
BOOST_DESCRIBE_ENUM(SampleShapeKind, Box, Dome, Tufts, Field)

// The look of a sample entity until the feature views exist: a small solid of its own outline and
// colours, generated when its object is created and drawn by the object's generated-mesh display
// (the game's shaders), in vertex colours shaded by the face's direction so its sides read apart
// from its top. Sits on the default sorting layer. Authored in the sample home. Main thread.
class SampleShape final : public RuntimeGeneratedMesh {
public:
    // Authored.
    SampleShapeKind shape = SampleShapeKind::Box;
    engine::math::Vector3 size{1, 1, 1};
    engine::math::Color color{1, 1, 1, 1};
    engine::math::Color accent{1, 1, 1, 1};
    std::int32_t count = 1;

    std::pair<int, int> GetSortingLayerAndOrder() const override;
    void Recalculate() override;

    BOOST_DESCRIBE_CLASS(SampleShape, (), (shape, size, color, accent, count), (), ())
};

// Registers SampleShape. Start-up.
void RegisterSampleShapeTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
