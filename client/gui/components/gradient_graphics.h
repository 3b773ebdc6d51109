#pragma once

#include "engine/core/object_ref.h"
#include "engine/math/color_gradient.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_mesh.h"

namespace tamrows::client {

// The direction a gradient runs along a rectangle.
enum class GradientDirection { Horizontal = 0, Vertical = 1, Angle = 2 };

// Tints the vertices of the graphic on its object (an image, a text) by `gradient` along
// `direction`: each vertex's colour is multiplied by the gradient at its place between the
// smallest and the largest projection, and stored back in 8 bits a channel. A mesh without
// extent along the direction is left as it is. Main thread.
class GradientGraphic : public engine::ui::UiMeshModifier {
public:
    GradientDirection direction = GradientDirection::Horizontal;
    float angleDegree = 0;
    engine::math::ColorGradient gradient;
    engine::core::ObjectRef<engine::ui::UiGraphic> graphic;
    float angleCos = 1;
    float angleSin = 0;

    void OnEnabled() override;
    // Fetches the graphic (when missing or forced), marks it for rebuilding and works out the angle.
    void UpdateSetup(bool force);
    float GetPosition(engine::math::Vector3 vertex) const;
    void ModifyMesh(engine::ui::UiMeshBuilder& mesh) override;
};

// A graphic that fills its rectangle with `gradient` along `direction`, with extra vertices at
// every key so the fill matches the gradient exactly, also at an angle: the rectangle is cut into
// three bands between its corners' projections, and each band into strips at the cut times.
class GradientImage : public engine::ui::UiGraphic {
public:
    GradientDirection direction = GradientDirection::Horizontal;
    float angleDegree = 0;
    engine::math::ColorGradient gradient;

    void BuildMesh(engine::ui::UiMeshBuilder& mesh) override;

private:
    // One band between the edges a0 → a1 and b0 → b1, over the gradient times from … to.
    void FillSegment(engine::ui::UiMeshBuilder& mesh, engine::math::Vector2 a0, engine::math::Vector2 a1,
                     engine::math::Vector2 b0, engine::math::Vector2 b1, float from, float to) const;
    std::vector<float> cuts_;
};

}  // namespace tamrows::client
