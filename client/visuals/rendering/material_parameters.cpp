/*
 * Writes the fields of material components into the property block of the renderer on the same
 * owner. The parameterless ApplyProperties reads the renderer's block into a shared one, has the
 * subclass overload write its values there and hands the block back. The overloads leave the
 * renderer itself alone and write to whatever block they are passed. Property ids come from
 * RenderSorting, a table built once or the component itself, while a few properties go by name.
 */
#include "client/visuals/rendering/material_parameters.h"

#include <cmath>

#include "client/visuals/rendering/render_sorting.h"

namespace tamrows::client {
namespace {

// One block reused by every parameterless ApplyProperties call. It has no lock and holds one
// renderer's values at a time, so those calls must not overlap.
engine::render::PropertyBlock& SharedBlock() {
    static engine::render::PropertyBlock block;
    return block;
}

}  // namespace

void MaterialParameters::ApplyProperties() {
    auto* renderer = Owner().Get<engine::render::Display>();
    if (renderer == nullptr) return;
    engine::render::PropertyBlock& block = SharedBlock();
    // Reading the current block first lets the overload write on top of what the renderer already
    // has.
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
    // The angle is in degrees and turns the direction (−sin, cos): 0° gives (0, 1), 90° gives (−1,
    // 0).
    const double radians = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
    const float dx = static_cast<float>(-std::sin(radians)), dy = static_cast<float>(std::cos(radians));
    block.SetColor(names.ShaderPropertyColor2, glareColor);
    block.SetVector(names.ShaderPropertyProperties, {dx / size, dy / size, 0, 0});
    // Both size and glarePeriod are divisors and must not be 0. With a period of 4, a speed of 3
    // and a size of 2, the vector is (0.25, periodOffset, 6, 0).
    block.SetVector(names.ShaderPropertyProperties2, {1 / glarePeriod, periodOffset, glarePeriod * glareSpeed / size, 0});
}

const UVPointDataProperties& UVPointDataProperties::Get() {
    // The ids are given by position, so their order must stay that of the struct's fields.
    static const UVPointDataProperties ids{
        engine::render::PropertyId("_PointDark"), engine::render::PropertyId("_PointLight"),
        engine::render::PropertyId("_PointDark2"), engine::render::PropertyId("_PointLight2"),
        engine::render::PropertyId("_WaveSpeed"), engine::render::PropertyId("_Scale"),
        engine::render::PropertyId("_WindInfluence"), engine::render::PropertyId("_NoiseStrength"),
        engine::render::PropertyId("_Alpha")};
    return ids;
}

engine::render::SpriteDisplay* UVPointData::SpriteRenderer() {
    if (!looked_) {
        spriteRenderer_ = Get<engine::render::SpriteDisplay>();
        // Set even when no sprite renderer was found, so a failed search is not repeated and a
        // renderer added later goes unnoticed.
        looked_ = true;
    }
    return spriteRenderer_.Get();
}

const engine::render::Texture* UVPointData::GetTextureFromSprite() {
    const engine::render::SpriteDisplay* renderer = SpriteRenderer();
    if (renderer == nullptr || renderer->sprite == nullptr) return nullptr;
    return renderer->sprite->texture;
}

void UVPointData::ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display&) {
    const UVPointDataProperties& ids = UVPointDataProperties::Get();
    const auto point = [](engine::math::Vector2 p) { return engine::math::Vector4{p.x, p.y, 0, 0}; };
    block.SetVector(ids.PointDark, point(darkPoint));
    block.SetVector(ids.PointLight, point(lightPoint));
    block.SetVector(ids.PointDark2, point(darkPoint2));
    block.SetVector(ids.PointLight2, point(lightPoint2));
    block.SetFloat(ids.WaveSpeed, _WaveSpeed);
    block.SetFloat(ids.Scale, _Scale);
    block.SetFloat(ids.WindInfluence, _WindInfluence);
    block.SetFloat(ids.Alpha, _Alpha);
}

PseudoVertexMoveParameters::PseudoVertexMoveParameters()
    : frequencyNum(engine::render::PropertyId("_frequency")), strengthNum(engine::render::PropertyId("_strength")),
      checkEffectNum(engine::render::PropertyId("_InvertEffects")) {}

// Copies the ids instead of making them again from their names. The members are listed by hand, so
// a new field must be added here or copies will not carry it over.
PseudoVertexMoveParameters::PseudoVertexMoveParameters(const PseudoVertexMoveParameters& other)
    : MaterialParameters(other), strength(other.strength), frequency(other.frequency), invertEffect(other.invertEffect),
      frequencyNum(other.frequencyNum), strengthNum(other.strengthNum), checkEffectNum(other.checkEffectNum) {}

void PseudoVertexMoveParameters::ApplyProperties(engine::render::PropertyBlock& block, const engine::render::Display&) {
    block.SetFloat(frequencyNum, frequency);
    block.SetFloat(strengthNum, strength);
    block.SetFloat(checkEffectNum, invertEffect ? 1.0f : 0.0f);
}

}  // namespace tamrows::client
