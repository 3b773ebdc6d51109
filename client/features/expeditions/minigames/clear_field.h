#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/sprite_field.h"
#include "client/gui/components/ui_animations.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/simple_animation.h"
#include "engine/content/persistent_event.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {

// A scratch field: a picture (the top texture) lies over another (the bottom texture) and every
// pixel a brush stroke touches fades from the one to the other through a single-channel mask
// (its alpha: how much of the bottom shows). The image's material takes the three textures as
// "_MainTex", "_UnderTex" and "_MaskTex". Once the cleared share of the clearable pixels reaches
// `clearPercentage` the whole field is revealed, the finish animations and sound play and
// `clearComplete` is raised. Reset once when created, so one instance plays one game. With
// `brushRequired` off, dragging the finger over the field clears directly. Main thread.
class ClearField : public engine::core::Component,
                   public engine::ui::PointerDownReceiver,
                   public engine::ui::BeginDragReceiver,
                   public engine::ui::DragReceiver,
                   public engine::ui::EndDragReceiver {
public:
    // A top pixel of this alpha or less cannot be cleared (when the top texture is readable).
    static constexpr std::uint8_t kClearableAlpha = 10;

    // Authored. The image draws the field with its own copy of its material.
    engine::core::ObjectRef<engine::ui::TextureImage> mainImage;
    // The covering picture (its texel size is the field's), the revealed one (none: a clear
    // 4 × 4 fallback) and the brush stamp (its texel size is the brush's, its alpha the strength).
    SpriteField topTexture;
    SpriteField bottomTexture;
    SpriteField brush;
    std::vector<engine::core::ObjectRef<SimpleAnimation>> finishAnimations;
    AssetReference<AudioClip> finishSound;
    // Plays while pixels are being cleared.
    UIAnimationReference clearAnimation;
    bool brushRequired = true;
    engine::content::PersistentEvent clearComplete;
    float clearPercentage = 0.9f;

    // Run time.
    engine::math::Vector2Int _brushSize{};
    engine::math::Vector2Int _fieldSize{};
    std::vector<engine::math::Color32> _brushColors;
    // One per field pixel, rows from the bottom; its alpha is how far the pixel is cleared.
    std::vector<engine::math::Color32> _mask;
    // The top texture's alpha per pixel, only when that texture is readable.
    std::optional<std::vector<std::uint8_t>> _top;
    std::unique_ptr<engine::render::Texture> _maskTexture;
    std::int32_t _clearedCount = 0;
    std::int32_t _area = 0;
    bool IsCompleted = false;
    // Engine time of the last brush movement.
    double lastActivity = 0;

    ClearField() = default;
    // A copy (Instantiate) takes the authored fields; it is reset when created.
    ClearField(const ClearField& other);
    ~ClearField() override;

    // Makes the field fresh: nothing cleared, the textures bound, the mask clear.
    void Reset();
    // Clears under the pointer's screen position plus `offset` (screen pixels), seen through the
    // pointer's press camera. Outside the image, or once completed, only the clear animation
    // stops.
    void OnBrushMoved(const engine::ui::PointerData& pointer, engine::math::Vector2 offset = {});
    // Stamps the brush centred at a point of the image's local space (its centre at the origin,
    // one unit a texel) and uploads the mask; completes the field when the cleared share reaches
    // the threshold.
    void StampAt(engine::math::Vector2 local);
    // Reveals the whole field, uploads it, plays the finish animations and sound, raises
    // clearComplete and stops the clear animation.
    void Complete();
    // The brush was put down: the clear animation stops.
    void OnBrushDropped();
    // For an animation event at the end of a finish animation.
    void OnFinishAnimationComplete();

    // The pixels that can be cleared: the whole area without a readable top texture, else those
    // whose top alpha is above kClearableAlpha.
    std::int32_t clearableCount() const { return clearable_; }
    // The mask's alpha at pixel (x, y), rows from the bottom.
    std::uint8_t MaskAlpha(std::int32_t x, std::int32_t y) const;
    // The image's own material with the three textures.
    const engine::render::Material* material() const { return material_.get(); }

    void OnCreated() override;
    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnBeginDrag(engine::ui::PointerData&) override {}
    void OnDrag(engine::ui::PointerData& data) override;
    void OnEndDrag(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(ClearField, (),
                         (mainImage, topTexture, bottomTexture, brush, finishAnimations, finishSound, clearAnimation,
                          brushRequired, clearComplete, clearPercentage),
                         (), ())

private:
    void StopClearAnimation();
    // Copies the mask's alpha of rows [first, end) into the mask texture and hands it over.
    void UploadMask(std::int32_t first, std::int32_t end);

    std::unique_ptr<engine::render::Material> material_;
    std::unique_ptr<engine::render::Texture> fallbackBottom_;
    std::int32_t clearable_ = 0;
};

}  // namespace tamrows::client
