#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "engine/math/vector.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_mesh.h"

namespace tamrows::client {

// A UI graphic that draws a polyline of its own: one quad `width` wide along each segment between
// consecutive points of `line` (in its object's local space), every vertex in the graphic's
// colour. Fewer than two points draw nothing. Setting the points or the width rebuilds the mesh in
// the next layout. Main thread.
class CanvasLineView : public engine::ui::UiGraphic {
public:
    // The points and the line's width; change them through the setters, which mark the mesh for
    // rebuilding. `width` is authored.
    std::vector<engine::math::Vector2> line;
    float width = 20;

    void SetLine(std::vector<engine::math::Vector2> points);
    void SetWidth(float value);

    void BuildMesh(engine::ui::UiMeshBuilder& mesh) override;

    BOOST_DESCRIBE_CLASS(CanvasLineView, (engine::ui::UiGraphic), (width), (), ())
};

}  // namespace tamrows::client
