/*
 * Draws a dark overlay over the cells of a rectangle that are not free for building. DisplayAround
 * stores the grid and the rectangle and asks for a recalculation; Recalculate then turns the
 * matching cells into quads and tints each vertex by its distance from the rectangle's border. The
 * layer, display and material are set up once, on creation.
 */
#include "client/world/grid/cell_grid_visualization.h"

#include <algorithm>
#include <vector>

#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "engine/math/color.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"

namespace tamrows::client {

using engine::math::Vector3;

// Both fields are set before the request, because Recalculate reads them. The grid is kept as a
// plain pointer, so it must outlive its use here.
void CellGridVisualization::DisplayAround(GameSceneCellGrid* cells, engine::math::RectInt area) {
    grid = cells;
    position = area;
    RecalculateContext();
}

void CellGridVisualization::OnCreated() {
    if (const int layer = RenderSorting::Get().RenderWorldUI; layer >= 0) Owner().SetLayer(layer);
    auto* display = Get<engine::render::MeshDisplay>();
    if (display == nullptr) display = &Owner().Add<engine::render::MeshDisplay>();
    if (const std::shared_ptr<GlobalContent> content = GlobalContent::Instance(); content && content->CloudMaterial) {
        material_ = content->CloudMaterial;
        // The display gets a raw pointer, taken from the member so that the handle behind it
        // outlasts this call.
        display->materials = {material_.get()};
    }
    RuntimeGeneratedMesh::OnCreated();
}

std::pair<int, int> CellGridVisualization::GetSortingLayerAndOrder() const {
    return {RenderSorting::Get().SortingBackground, 0};
}

void CellGridVisualization::Recalculate() {
    RuntimeGeneratedMesh::Recalculate();
    // Until a grid has been given, no overlay is built.
    if (grid == nullptr) return;
    std::vector<Vector3> vertices;
    std::vector<std::int32_t> indices;
    const auto x0 = static_cast<float>(position.xMin()), x1 = static_cast<float>(position.xMax());
    const auto y0 = static_cast<float>(position.yMin()), y1 = static_cast<float>(position.yMax());
    // The maxima are exclusive, so an empty rectangle yields no quads.
    for (std::int64_t y = position.yMin(); y < position.yMax(); ++y) {
        for (std::int64_t x = position.xMin(); x < position.xMax(); ++x) {
            const Cell& cell = grid->At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            if (cell.HasFlag(Cell::FreeForBuilding)) continue;
            const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            AddQuad(vertices, indices, {fx, fy, 0}, {fx, fy + 1, 0}, {fx + 1, fy, 0}, {fx + 1, fy + 1, 0});
        }
    }
    // Colours are worked out from the finished vertices, one for each, and before the positions
    // are moved into the mesh.
    std::vector<engine::math::Color32> colors;
    colors.reserve(vertices.size());
    for (const Vector3 v : vertices) {
        // Fades out towards the border of the shown rectangle.
        const float border = std::min({v.x - x0, x1 - v.x, v.y - y0, y1 - v.y});
        // Alpha is 0 on the border, 0.15 one cell inside and reaches its full 0.6 from four cells
        // inwards.
        const float alpha = 0.6f * std::clamp(0.25f * border, 0.0f, 1.0f);
        colors.push_back(engine::math::Color32::From({0.3f, 0.3f, 0.3f, alpha}));
    }
    mesh_->SetPositions(std::move(vertices));
    mesh_->SetColors(std::move(colors));
    mesh_->SetIndices(0, ToMeshIndices(indices));
    FinishMesh();
}

}  // namespace tamrows::client
