#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"

namespace engine::particles {

class ParticleEmitter;

// Draws the particles of the emitter on its own object as camera-facing quads: each particle a
// square of its size (world units across) turned by its rotation about the camera's view axis,
// tinted by its colour (vertex colours), uv (0, 0) to (1, 1), with the display's material and
// sorting. The quads are rebuilt for each camera that culls it; nothing is drawn without an emitter
// or a particle. Main thread.
class ParticleDisplay : public render::Display {
public:
    ParticleDisplay() { facesCamera_ = true; }
    ParticleDisplay(const ParticleDisplay& other) : render::Display(other) { facesCamera_ = true; }

    const render::Mesh* DrawnMesh() const override;
    void PrepareFor(const view::Camera& camera) override;
    // Rebuilds the quads spanning the world directions `right` and `up`.
    void Build(math::Vector3 right, math::Vector3 up);

private:
    render::Mesh quads_{"particles"};
    bool any_ = false;
    std::vector<math::Vector3> positions_;
    std::vector<math::Color32> colors_;
    std::vector<math::Vector2> uv_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine::particles
