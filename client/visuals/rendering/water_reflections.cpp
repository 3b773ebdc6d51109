/*
 * Keeps a camera, a render target and a texture in step so that a water sprite can sample a view
 * of the scene. Enabling finds or creates the camera, sets it up, registers it and listens for
 * finished camera draws; when its own camera finishes, the target is copied into the texture.
 * Recalculating replaces both images, so with a sprite present it also points the sprite's
 * property block at the new texture. Disabling ends the listening and the registration but keeps
 * the camera for the next time.
 */
#include "client/visuals/rendering/water_reflections.h"

#include "client/visuals/rendering/graphics_utility.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/visual_utils.h"
#include "engine/render/display.h"
#include "engine/render/pipeline.h"

namespace tamrows::client {

void WaterReflections::OnEnabled() {
    engine::view::Camera* camera = camera_.Get();
    if (camera == nullptr) {
        // The camera's view follows its object, so it sits on a child placed for it.
        engine::core::SceneObject& holder = Owner().Table().Create("Reflection camera", &Owner());
        holder.notSaved = true;
        camera = &holder.Add<engine::view::Camera>();
        camera_ = camera;
    }
    camera->SetEnabled(false);
    // Runs before the registration, so the camera already has its target and mask when it is first
    // drawn.
    RecalculateCameraParameters();
    GraphicsUtility::AddRenderTextureCamera(*camera);
    if (engine::render::Rendering* rendering = engine::render::Rendering::Current()) {
        // The callback captures this component, so the subscription must end before the component
        // does; OnDisabled and OnDestroying both clear it.
        drawn_ = rendering->cameraEnded.Subscribe([this](const engine::view::Camera& drawn) { CopyAfterDrawing(drawn); });
    }
}

void WaterReflections::OnDisabled() {
    drawn_ = {};
    if (engine::view::Camera* camera = camera_.Get()) GraphicsUtility::RemoveRenderTextureCamera(*camera);
}

void WaterReflections::OnDestroying() {
    drawn_ = {};
    // The camera holds a plain pointer to a target this component owns, so it is cleared before
    // the target is freed.
    if (engine::view::Camera* camera = camera_.Get()) camera->target = nullptr;
}

void WaterReflections::CopyAfterDrawing(const engine::view::Camera& drawn) {
    // The event reports every camera that finishes, so the others are filtered out here.
    if (&drawn != camera_.Get() || !rt_ || !texture_) return;
    engine::render::CommandList& copy = VisualUtils::GetTemporaryBuffer("Water reflection copy");
    copy.CopyAllLevels(*rt_, *texture_);
    engine::render::Graphics::Execute(copy);
}

void WaterReflections::RecalculateCameraParameters() {
    engine::view::Camera* camera = camera_.Get();
    if (camera == nullptr) return;
    auto* sprite = Owner().Get<engine::render::SpriteDisplay>();
    // The old target goes first: the camera must never name a destroyed one.
    camera->target = nullptr;
    const int width = std::clamp(resolution.x, 1, engine::render::Texture::kMaxSize);
    const int height = std::clamp(resolution.y, 1, engine::render::Texture::kMaxSize);
    rt_ = std::make_unique<engine::render::RenderTarget>("Water reflections", width, height, 0,
                                                         engine::render::TargetFormat::RGBA32);
    texture_ = std::make_unique<engine::render::Texture>("Water reflections", width, height);
    camera->replacementShader = replacementShader;
    camera->replacementTag = "RenderType";
    camera->target = rt_.get();
    // A negative layer number becomes 0, because shifting by a negative count is undefined.
    const int defaultLayer = std::max(RenderSorting::Get().RenderDefault, 0);
    camera->cullingMask = {1u << defaultLayer};
    camera->clearMode = engine::view::ClearMode::ColorAndDepth;
    camera->clearColor = {0.2f, 0.7f, 0.2f, 0};
    camera->orthographic = true;
    // Without a sprite there is no rectangle to place from: the target, mask and clear settings
    // stand, but position and projection stay as they were.
    if (sprite == nullptr || sprite->sprite == nullptr) return;

    const engine::render::Sprite& s = *sprite->sprite;
    // The sprite's size in units: 128 by 64 texels at 32 per unit is 4 by 2.
    const float rw = s.texelRect.width / s.pixelsPerUnit, rh = s.texelRect.height / s.pixelsPerUnit;
    const engine::math::Quaternion q = engine::math::Quaternion::FromAxisAngle({1, 0, 0}, 150);
    const engine::math::Vector3 anchor = Owner().ToWorldPoint({rw / 2, rh - reflectOffset, 0});
    // The pull-back is applied in world space, so the owner's scale moves the anchor but not this
    // distance. For reflectSize 16 the offset is about (0, -8, -13.9).
    const engine::math::Vector3 position = anchor + q * engine::math::Vector3{0, 0, reflectSize};
    engine::core::SceneObject& holder = camera->Owner();
    holder.SetPosition(position);
    // The view looks along the placement's −z, the way the camera's own +z looks.
    holder.SetRotation(q * engine::math::Quaternion::FromAxisAngle({0, 1, 0}, 180));
    // For reflectSize 16 the view spans y from -8 to 0 and depth from 0 to 21.
    camera->SetProjection(engine::math::Matrix4x4::Ortho(-rw / 2, rw / 2, -reflectSize / 2, 0, 0, reflectSize + 5));

    const float texelX = s.texture != nullptr ? 1.0f / static_cast<float>(s.texture->Width()) : 1.0f;
    const float texelY = s.texture != nullptr ? 1.0f / static_cast<float>(s.texture->Height()) : 1.0f;
    engine::render::PropertyBlock& block = VisualUtils::GetTemporaryBlock(*sprite);
    block.SetTexture("_Reflections", texture_.get());
    // Texel size times texel count is the share of the texture the sprite covers. A sprite 128
    // texels wide in a 512 wide texture covers 0.25, so x is 4. With rh 10, half the texture's
    // height covered, reflectOffset 4 and reflectSize 16, y is 10 / (16 * 0.5) = 1.25 and w is 1 -
    // 6 / 16 = 0.625.
    block.SetVector("_ReflectionParams", {1 / (s.texelRect.width * texelX), rh / (reflectSize * s.texelRect.height * texelY), 0,
                                          1 - (rh - reflectOffset) / reflectSize});
    sprite->SetPropertyBlock(block);
}

}  // namespace tamrows::client
