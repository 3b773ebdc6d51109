/*
 * Lets a pointer rub away a top picture to show the one beneath, and finishes the field once
 * enough is cleared. Reset prepares the material, the mask and the brush pixels; OnBrushMoved
 * turns a pointer position into a local point, StampAt adds the brush's alpha to the mask there,
 * and UploadMask copies the changed rows into the texture bound to the material. The stamping
 * works on _mask and counts each pixel whose alpha leaves zero. Reaching the needed count runs
 * Complete, after which stamps are ignored until the next Reset.
 */
#include "client/features/expeditions/minigames/clear_field.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "client/gui/core/gui_context.h"
#include "client/presentation/audio_utils.h"
#include "client/scene/scene_utils.h"
#include "engine/assets/bundle_assets.h"
#include "shared/framework/core/logger.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

namespace {

constexpr const char* kMainTex = "_MainTex";
constexpr const char* kUnderTex = "_UnderTex";
constexpr const char* kMaskTex = "_MaskTex";
constexpr engine::math::Color32 kClearWhite{255, 255, 255, 0};

// Zero when there is no GuiContext, so lastActivity can be set without one.
double Now() {
    GuiContext* context = GuiContext::Existing();
    return context != nullptr ? context->clock().frameTimeDouble : 0;
}

// A picture the field names but did not get when it was read (an object template is read without
// the open bundles) is taken from the open bundles now.
void Resolve(SpriteField& field, const engine::core::Component& self) {
    GuiContext* context = GuiContext::Existing();
    // A sprite already present is kept, so Reset can call this on each run without loading again.
    if (field.sprite || field.asset.guid.empty() || context == nullptr || context->store == nullptr) return;
    try {
        using Loaded = std::shared_ptr<engine::render::Sprite>;
        if (const auto loaded = engine::assets::BundleAssets(*context->store).Load<Loaded>(field.asset)) field.sprite = *loaded;
    } catch (const std::exception& error) {
        // A failed load is only logged: the sprite stays empty and Reset goes on as if the field
        // had no such picture.
        korv::Logger::Current().LogError("[ClearField] " + self.Owner().Path() + ": " + error.what());
    }
}

const engine::render::Texture* TextureOf(const SpriteField& field) {
    const engine::render::Sprite* sprite = field.get();
    return sprite != nullptr ? sprite->texture : nullptr;
}

// The brush's pixels: a readable texture's colours, else the texels its drawing side holds (a
// picture loaded from a PNG is RGBA and no longer readable); formats without alpha stamp fully.
std::vector<engine::math::Color32> StampColors(const engine::render::Texture& stamp) {
    if (stamp.Readable()) return stamp.Colors();
    const std::size_t count = static_cast<std::size_t>(stamp.Width()) * static_cast<std::size_t>(stamp.Height());
    std::vector<engine::math::Color32> colors(count, engine::math::Color32{255, 255, 255, 255});
    const std::span<const std::uint8_t> texels = stamp.DrawingTexels();
    // Each colour takes four bytes, so the size check keeps the copy inside the texels. A shorter
    // buffer leaves the opaque white set above.
    if (stamp.Format() == engine::render::TextureFormat::RGBA32 && texels.size() >= count * 4) {
        std::memcpy(colors.data(), texels.data(), count * 4);
    } else if (stamp.Format() == engine::render::TextureFormat::Alpha8 && texels.size() >= count) {
        for (std::size_t i = 0; i < count; ++i) colors[i].a = texels[i];
    }
    return colors;
}

}  // namespace

// Only the configured fields are copied. The material, the mask and the counters belong to one
// field, and the copy builds its own in Reset.
ClearField::ClearField(const ClearField& other)
    : Component(other), mainImage(other.mainImage), topTexture(other.topTexture), bottomTexture(other.bottomTexture),
      brush(other.brush), finishAnimations(other.finishAnimations), finishSound(other.finishSound),
      clearAnimation(other.clearAnimation), brushRequired(other.brushRequired), clearComplete(other.clearComplete),
      clearPercentage(other.clearPercentage) {}

ClearField::~ClearField() {
    // The image must not draw with the material or mask this field takes with it.
    if (engine::ui::TextureImage* image = mainImage.Get(); image != nullptr && image->material == material_.get()) {
        // Reached only while the image still draws with this field's material; one assigned since
        // by other code stays in place.
        image->material = nullptr;
    }
}

void ClearField::OnCreated() { Reset(); }

// Can run again on the same field, which makes a finished one clearable anew. The pictures are
// resolved first because the sizes, mask and brush pixels below all come from them.
void ClearField::Reset() {
    for (SpriteField* picture : {&topTexture, &bottomTexture, &brush}) Resolve(*picture, *this);
    const engine::render::Texture* top = TextureOf(topTexture);
    // 1. Nothing cleared; the fill colour is clear white.
    _clearedCount = 0;

    // 2. The image draws with its own material, the top and bottom textures bound.
    engine::ui::TextureImage* image = mainImage.Get();
    // Cloned from the image's material on the first run only; later runs rebind textures on that
    // clone, so the source material is never altered.
    if (!material_) {
        material_ = std::make_unique<engine::render::Material>(
            image != nullptr && image->material != nullptr ? *image->material : engine::render::Material::UiDefault());
        material_->name = "clear field material";
    }
    material_->SetTexture(kMainTex, top);
    const engine::render::Texture* bottom = TextureOf(bottomTexture);
    // Without a bottom picture a 4 × 4 texture of 16 fully transparent pixels stands in, so the
    // under texture is never null.
    if (bottom == nullptr) {
        if (!fallbackBottom_) {
            fallbackBottom_ = std::make_unique<engine::render::Texture>("clear field bottom texture", 4, 4);
            fallbackBottom_->SetColors(std::vector<engine::math::Color32>(16, kClearWhite));
            fallbackBottom_->Apply();
        }
        bottom = fallbackBottom_.get();
    }
    material_->SetTexture(kUnderTex, bottom);
    if (image != nullptr) {
        image->texture = top;
        image->material = material_.get();
        // StampAt counts local units as texture pixels, which relies on the image having the top
        // texture's own size.
        image->SetNativeSize();
        image->MarkMeshDirty();
    }

    // 3. The sizes and a clear mask.
    const engine::render::Texture* stamp = TextureOf(brush);
    _brushSize = stamp != nullptr ? engine::math::Vector2Int{stamp->Width(), stamp->Height()} : engine::math::Vector2Int{};
    _fieldSize = top != nullptr ? engine::math::Vector2Int{top->Width(), top->Height()} : engine::math::Vector2Int{};
    // Zero without a top picture: StampAt then returns at once and no mask texture is made.
    _area = _fieldSize.x * _fieldSize.y;
    _mask.assign(static_cast<std::size_t>(_area), engine::math::Color32{0, 0, 0, 0});

    // 4. The single-channel mask texture, filled clear.
    if (_area > 0) {
        _maskTexture = std::make_unique<engine::render::Texture>("clear field mask texture", _fieldSize.x, _fieldSize.y,
                                                                 engine::render::TextureFormat::Alpha8, false);
        _maskTexture->wrap = engine::render::TextureWrap::Clamp;
        _maskTexture->SetColors(std::vector<engine::math::Color32>(static_cast<std::size_t>(_area), kClearWhite));
        _maskTexture->Apply(false);
    } else {
        _maskTexture.reset();
    }
    // The previous mask texture was destroyed above, so the material is rebound even when the new
    // one is null; otherwise it would keep a pointer to a freed texture.
    material_->SetTexture(kMaskTex, _maskTexture.get());

    // 5. The brush's pixels (as drawn, so a picture loaded from a PNG serves); the top's alpha
    // only when it is readable.
    _brushColors = stamp != nullptr ? StampColors(*stamp) : std::vector<engine::math::Color32>();
    _top.reset();
    // Without a readable top each pixel counts as clearable. With one, a 100 × 100 picture holding
    // 6000 pixels above the alpha limit gives 6000, so a clearPercentage of 0.5 needs 3000 cleared
    // pixels, not 5000.
    clearable_ = _area;
    if (top != nullptr && top->Readable()) {
        const std::vector<engine::math::Color32> colors = top->Colors();
        std::vector<std::uint8_t> alpha(colors.size());
        clearable_ = 0;
        for (std::size_t i = 0; i < colors.size(); ++i) {
            alpha[i] = colors[i].a;
            if (alpha[i] > kClearableAlpha) ++clearable_;
        }
        _top = std::move(alpha);
    }

    // 6.
    IsCompleted = false;
    lastActivity = Now();
}

void ClearField::OnBrushMoved(const engine::ui::PointerData& pointer, engine::math::Vector2 offset) {
    lastActivity = Now();
    engine::ui::TextureImage* image = mainImage.Get();
    const engine::ui::UiRect* rect = image != nullptr ? image->Owner().Get<engine::ui::UiRect>() : nullptr;
    std::optional<engine::math::Vector2> local;
    if (rect != nullptr && !IsCompleted) local = engine::ui::ScreenToLocal(*rect, pointer.position + offset, pointer.pressCamera.Get());
    // A finished field or a missing rect leaves local empty, so rect is non-null wherever it is
    // used from here on.
    if (!local || !rect->rect().Contains(*local)) {
        StopClearAnimation();
        return;
    }
    StampAt(*local);
}

void ClearField::StampAt(engine::math::Vector2 local) {
    if (IsCompleted || _area == 0) return;
    const std::int32_t width = _fieldSize.x, height = _fieldSize.y;
    const std::int32_t brushWidth = _brushSize.x, brushHeight = _brushSize.y;
    // The point in pixels from the field's bottom-left corner.
    const float x = local.x + static_cast<float>(width / 2);
    const float y = local.y + static_cast<float>(height / 2);
    // Local (0, 0) is taken as the field's centre. In a 100 × 80 field it gives x = 50 and y = 40,
    // and a 16 × 16 brush covers columns 42 to 57 and rows 32 to 47.
    const auto bx = static_cast<std::int32_t>(x);
    const auto by = static_cast<std::int32_t>(y);
    const float halfWidth = static_cast<float>(brushWidth) * 0.5f, halfHeight = static_cast<float>(brushHeight) * 0.5f;
    // A stamp pixel outside the field is skipped: a column or row reaching the width or height
    // would otherwise write into the next row (or past the end).
    const std::int32_t firstColumn = bx - brushWidth / 2, firstRow = by - brushHeight / 2;
    // The rounded-up term matters for odd brushes. With a width of 5 and x = 2.2, firstColumn is
    // 0, but ceil(2.5 − 2.2) = 1 skips the column whose measured position is below zero.
    const std::int32_t iBegin = std::max({0, -firstColumn, static_cast<std::int32_t>(std::ceil(halfWidth - x))});
    const std::int32_t iEnd = std::min(brushWidth, width - firstColumn);
    const std::int32_t jBegin = std::max({0, -firstRow, static_cast<std::int32_t>(std::ceil(halfHeight - y))});
    const std::int32_t jEnd = std::min(brushHeight, height - firstRow);
    // Also taken without a brush picture, whose size is 0 × 0, so the empty brush pixels are never
    // read.
    if (iBegin >= iEnd || jBegin >= jEnd) return;
    const bool animate = clearAnimation.IsValid();
    bool touched = false;
    const std::uint8_t* top = _top ? _top->data() : nullptr;
    // Rounded up: 0.5 of 1001 clearable pixels needs 501. With a needed count of 0, the first
    // newly cleared pixel completes the field.
    const std::int64_t needed = static_cast<std::int64_t>(std::ceil(static_cast<double>(clearPercentage) * clearable_));
    for (std::int32_t j = jBegin; j < jEnd; ++j) {
        // fx and fy as the stamp measures them: below the width and height, at least 0.
        if (y + static_cast<float>(j) - halfHeight >= static_cast<float>(height)) break;
        const std::int32_t row = firstRow + j;
        engine::math::Color32* maskRow = _mask.data() + static_cast<std::ptrdiff_t>(row) * width;
        const std::uint8_t* topRow = top != nullptr ? top + static_cast<std::ptrdiff_t>(row) * width : nullptr;
        const engine::math::Color32* brushRow = _brushColors.data() + static_cast<std::ptrdiff_t>(j) * brushWidth;
        for (std::int32_t i = iBegin; i < iEnd; ++i) {
            if (x + static_cast<float>(i) - halfWidth >= static_cast<float>(width)) break;
            const std::int32_t column = firstColumn + i;
            if (topRow != nullptr && topRow[column] <= kClearableAlpha) continue;
            // The animation starts only when the stamp reaches a clearable pixel, at most once per
            // stamp, and even under a transparent brush pixel, since the brush's alpha is read
            // afterwards.
            if (animate && !touched) {
                touched = true;
                if (!clearAnimation.IsPlaying()) clearAnimation.Play();
            }
            const engine::math::Color32 stamp = brushRow[i];
            if (stamp.a == 0) continue;
            engine::math::Color32& pixel = maskRow[column];
            // Transparent brush pixels were skipped above, so a pixel counted here leaves with
            // alpha above zero and is not counted again by a later stamp.
            if (pixel.a == 0) {
                ++_clearedCount;
                if (_clearedCount >= needed) {
                    // The rest is revealed at once; this pixel is covered by the full mask.
                    Complete();
                    return;
                }
            }
            // Alpha builds up over repeated stamps and stops at 255: 200 + 100 would otherwise
            // wrap to 44 in eight bits.
            const std::uint8_t alpha = static_cast<std::uint8_t>(std::min(255, stamp.a + pixel.a));
            pixel = engine::math::Color32{stamp.r, stamp.g, stamp.b, alpha};
        }
    }
    UploadMask(firstRow + jBegin, firstRow + jEnd);
}

// Copies the rows from first up to but not including end. In a field 100 wide, rows 32 to 47 are
// bytes 3200 to 4799. An end below first copies nothing.
void ClearField::UploadMask(std::int32_t first, std::int32_t end) {
    if (!_maskTexture) return;
    first = std::max(first, 0);
    end = std::min(end, _fieldSize.y);
    const std::span<std::uint8_t> texels = _maskTexture->RawData();
    const std::size_t from = static_cast<std::size_t>(first) * static_cast<std::size_t>(_fieldSize.x);
    const std::size_t to = static_cast<std::size_t>(std::max(end, first)) * static_cast<std::size_t>(_fieldSize.x);
    const engine::math::Color32* mask = _mask.data();
    std::uint8_t* out = texels.data();
    for (std::size_t i = from; i < to; ++i) out[i] = mask[i].a;
    _maskTexture->Apply(false);
}

void ClearField::Complete() {
    std::fill(_mask.begin(), _mask.end(), engine::math::Color32{0, 0, 0, 255});
    UploadMask(0, _fieldSize.y);
    // Set before the animations and listeners run, so a stamp coming from one of them is ignored.
    IsCompleted = true;
    for (const engine::core::ObjectRef<SimpleAnimation>& animation : finishAnimations) {
        if (SimpleAnimation* playing = animation.Get()) playing->Play();
    }
    AudioUtils::PlayUi(finishSound);
    clearComplete.Invoke();
    StopClearAnimation();
}

void ClearField::OnBrushDropped() { StopClearAnimation(); }

void ClearField::OnFinishAnimationComplete() { clearComplete.Invoke(); }

// Counts from the bottom-left corner as StampAt does: (3, 2) in a field 100 wide is index 203. A
// point outside reads as uncleared.
std::uint8_t ClearField::MaskAlpha(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= _fieldSize.x || y >= _fieldSize.y) return 0;
    return _mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(_fieldSize.x) + static_cast<std::size_t>(x)].a;
}

void ClearField::StopClearAnimation() { clearAnimation.StopAndReset(); }

// With brushRequired set, the field's own pointer events do nothing, and stamping is left to
// direct calls of OnBrushMoved.
void ClearField::OnPointerDown(engine::ui::PointerData& data) {
    if (!brushRequired) OnBrushMoved(data);
}

void ClearField::OnDrag(engine::ui::PointerData& data) {
    if (!brushRequired) OnBrushMoved(data);
}

void ClearField::OnEndDrag(engine::ui::PointerData&) {
    if (!brushRequired) StopClearAnimation();
}

}  // namespace tamrows::client
