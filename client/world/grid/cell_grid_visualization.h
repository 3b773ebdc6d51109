#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/visuals/geometry/runtime_generated_mesh.h"
#include "engine/math/shapes.h"

namespace engine::render {
class Material;
}

namespace tamrows::client {

class GameSceneCellGrid;

// The overlay shown around an object being placed: a dark quad over every cell of `position` that
// cannot be built on, fading out over the four cells nearest the border of the shown rectangle.
class CellGridVisualization : public RuntimeGeneratedMesh {
public:
    GameSceneCellGrid* grid = nullptr;
    engine::math::RectInt position;

    // Shows the cells of `area` of `cells`.
    void DisplayAround(GameSceneCellGrid* cells, engine::math::RectInt area);

    // On the world-UI render layer, drawn with the global cloud material.
    void OnCreated() override;
    std::pair<int, int> GetSortingLayerAndOrder() const override;
    void Recalculate() override;

    BOOST_DESCRIBE_CLASS(CellGridVisualization, (), (), (), ())

private:
    std::shared_ptr<engine::render::Material> material_;
};

}  // namespace tamrows::client
