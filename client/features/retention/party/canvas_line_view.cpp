/*
 * Turns the stored points into separate quads, one per segment, with nothing added at the joints.
 * The setters only store a value and mark the mesh; BuildMesh reads both afterwards.
 */
#include "client/features/retention/party/canvas_line_view.h"

#include <cmath>
#include <utility>

namespace tamrows::client {

void CanvasLineView::SetLine(std::vector<engine::math::Vector2> points) {
    line = std::move(points);
    MarkMeshDirty();
}

void CanvasLineView::SetWidth(float value) {
    width = value;
    MarkMeshDirty();
}

void CanvasLineView::BuildMesh(engine::ui::UiMeshBuilder& mesh) {
    mesh.Clear();
    // Checked after the clearing, so a line cut to one point also loses its old quads.
    if (line.size() < 2) return;
    const engine::math::Color32 tint = engine::math::Color32::From(color);
    const float half = width / 2;
    const auto vertex = [tint](engine::math::Vector2 at) { return engine::ui::UiVertex{{at.x, at.y, 0}, tint, {0, 0}}; };
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const engine::math::Vector2 p0 = line[i];
        const engine::math::Vector2 p1 = line[i + 1];
        // The unit normal of the segment; a segment of no length has none and draws a flat quad.
        engine::math::Vector2 n{p1.y - p0.y, -(p1.x - p0.x)};
        const float length = std::sqrt(n.x * n.x + n.y * n.y);
        // From (0, 0) to (10, 0) with width 20, n becomes (0, -10), and the quad spans y from -10
        // to 10.
        if (length > 0) n = {n.x / length * half, n.y / length * half};
        else n = {0, 0};
        mesh.AddQuad(vertex({p0.x - n.x, p0.y - n.y}), vertex({p0.x + n.x, p0.y + n.y}), vertex({p1.x + n.x, p1.y + n.y}),
                     vertex({p1.x - n.x, p1.y - n.y}));
    }
}

}  // namespace tamrows::client
