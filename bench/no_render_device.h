#pragma once

#include "engine/render/pipeline.h"
#include "engine/view/camera.h"

namespace tamrows::bench {

// A render device that draws nothing: the benches time the pipeline's own work.
struct NoRenderDevice final : engine::render::Device {
    void Execute(const engine::render::CommandList&, const engine::view::Camera*) override {}
    void Draw(const engine::render::DrawCall&) override {}
    void DrawUi(const engine::render::UiDrawCall&) override {}
};

}  // namespace tamrows::bench
