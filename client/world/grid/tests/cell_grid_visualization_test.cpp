/*
 * Checks the overlay mesh for a small grid without clouds: which cells get a quad, the vertex and
 * index order, and how the alpha falls towards the border of the shown area.
 */
#include "client/world/grid/cell_grid_visualization.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/visuals/rendering/render_sorting.h"
#include "client/world/grid/game_scene_cell_grid.h"
#include "engine/core/object_table.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;

TEST(CellGridVisualization, AQuadPerUnbuildableCellFadingOutTowardsTheBorder) {
    GameSceneCellGrid grid;
    grid.buildableRect = {0, 0, 10, 10};
    grid.blockedCells = {{0, 0}, {4, 4}};
    grid.Init(static_cast<SceneClouds*>(nullptr));
    // Cells can fail building by a blocked position or by fog; this one covers the fog side.
    grid.At(5, 4).SetFlag(Cell::FreeFromFog, false);
    grid.At(6, 4).SetFlag(Cell::CharacterUnoccupied, false);  // a character does not block building

    engine::core::ObjectTable table;
    engine::core::SceneObject& object = table.Create("Overlay");
    CellGridVisualization& overlay = object.Add<CellGridVisualization>();
    ASSERT_NE(overlay.mesh(), nullptr);
    EXPECT_TRUE(overlay.mesh()->Positions().empty()) << "nothing without a grid";
    EXPECT_EQ(object.Get<engine::render::MeshDisplay>()->sortingLayer, RenderSorting::Get().SortingBackground);

    overlay.DisplayAround(&grid, {0, 0, 9, 9});
    const engine::render::Mesh& mesh = *overlay.mesh();
    // Quads come row by row, each with four vertices of its own, so (5, 4) and (5, 5) appear twice
    // where two quads touch. Cell (6, 4) adds none.
    const std::vector<Vector3> expected = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0},
                                           {4, 4, 0}, {4, 5, 0}, {5, 4, 0}, {5, 5, 0},
                                           {5, 4, 0}, {5, 5, 0}, {6, 4, 0}, {6, 5, 0}};
    EXPECT_EQ(mesh.Positions(), expected);
    EXPECT_EQ(mesh.Indices(0), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11}));
    // α = 0.6 × clamp01(0.25 × the distance to the nearest edge of the shown rectangle).
    struct Case {
        std::size_t vertex;
        float alpha;
    };
    // Vertex 10 is (6, 4): its nearest edge is x = 9, three away, giving 0.6 × 0.75 = 0.45. Vertex
    // 4 at (4, 4) is four away and reaches the full 0.6.
    const std::vector<Case> cases = {{0, 0}, {3, 0.15f}, {4, 0.6f}, {7, 0.6f}, {10, 0.45f}, {11, 0.45f}};
    for (const Case& c : cases) {
        const engine::math::Color32 color = mesh.Colors().at(c.vertex);
        EXPECT_EQ(color.r, engine::math::Color32::From({0.3f, 0.3f, 0.3f, 1}).r);
        EXPECT_EQ(color.a, engine::math::Color32::From({0, 0, 0, c.alpha}).a) << "vertex " << c.vertex;
    }
}

}  // namespace
}  // namespace tamrows::client
