#include "client/visuals/rendering/material_parameters.h"

#include <cmath>

#include "client/visuals/rendering/render_sorting.h"

namespace tamrows::client {
namespace {

engine::render::PropertyBlock& SharedBlock() {
    static engine::render::PropertyBlock block;
    return block;
}

}  // namespace

void MaterialParameters::ApplyProperties() {
    auto* renderer = Owner().Get<engine::render::Display>();
    if (renderer == nullptr) return;
    engine::render::PropertyBlock& block = SharedBlock();
    renderer->GetPropertyBlock(block);
    ApplyProperties(block, *renderer);
    renderer->SetPropertyBlock(block);
}

void BlinkingParameters::ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display&) {
    const RenderSorting& names = RenderSorting::Get();
    block.SetVector(names.ShaderPropertyUVCenter, {pivot.x, pivot.y, 0, 0});
    block.SetColor(names.ShaderPropertyColor2, secondaryColor);
    block.SetVector(names.ShaderPropertyProperties, {frequency, sizeDiff0, sizeDiff1, 0});
    block.SetFloat("_PeriodOffset", periodOffset);
}

void DistortionParameters::ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display&) {
    const RenderSorting& names = RenderSorting::Get();
    block.SetFloat(names.ShaderPropertyStrength, distortionStrength);
    block.SetVector(names.ShaderPropertySpeed, {distortionSpeed.x, distortionSpeed.y, 0, 0});
    block.SetFloat("_UseMask", useMask ? 1.0f : 0.0f);
}

void GlareParameters::ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display&) {
    const RenderSorting& names = RenderSorting::Get();
    const double radians = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
    const float dx = static_cast<float>(-std::sin(radians)), dy = static_cast<float>(std::cos(radians));
    block.SetColor(names.ShaderPropertyColor2, glareColor);
    block.SetVector(names.ShaderPropertyProperties, {dx / size, dy / size, 0, 0});
    block.SetVector(names.ShaderPropertyProperties2, {1 / glarePeriod, periodOffset, glarePeriod * glareSpeed / size, 0});
}

}  // namespace tamrows::client
