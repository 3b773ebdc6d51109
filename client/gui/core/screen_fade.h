#pragma once

#include <optional>

#include <boost/describe.hpp>

#include "client/gui/core/move_tween.h"
#include "client/gui/core/ui_object.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine::view {
class Camera;
}

namespace tamrows::client {

// The dimming backdrop behind a popup: a full-rect graphic, invisible until its first fade in,
// that fades with its screen, catches every pointer inside its rect, turns a click on itself (or
// anywhere on its object with anyClickIsOutsideClick) into the screen's OutsideClick, and can
// leave a see-through hole over a world box. Main thread.
class ScreenFade : public engine::ui::UiGraphic, public IFadeAnimationProvider, public engine::ui::PointerClickReceiver {
public:
    // World-space box (centre and half extents).
    struct Box {
        engine::math::Vector3 center;
        engine::math::Vector3 extents;
    };

    engine::math::Color fadeColor{0, 0, 0, 0.4f};
    float duration = 0.3f;
    engine::math::Color targetColor{};
    bool anyClickIsOutsideClick = false;
    std::optional<Box> hole;

    ScreenFade() = default;
    ScreenFade(const ScreenFade& other);

    void OnCreated() override;
    // Jumps to the fade's start when forced, switches the hit testing on the own object with the
    // direction and tweens the colour towards the fade's end; returns `duration`.
    float Fade(bool fadeIn, bool force, float& delay) override;
    // Tweens the colour towards `color` for `seconds`.
    void FadeEx(engine::math::Color color, float seconds);
    // The colour step of the tween: targetColor + clamp(k, 0, 1) × (colour − targetColor).
    void ColorLerp(float k);
    // Leaves a hole over the box (kept for later openings until set again).
    void PunchHole(const Box& box);

    const engine::render::Texture& DrawnTexture() const override;
    void BuildMesh(engine::ui::UiMeshBuilder& mesh) override;
    bool HitTest(engine::math::Vector2, const engine::view::Camera*) const override { return true; }
    void OnPointerClick(engine::ui::PointerData& data) override;

private:
    // The hole rectangle in the rect's local space, grown by a fifth on every side; none without
    // a hole, a world camera or a projection.
    std::optional<engine::math::Rect> HoleRect() const;
    MoveTween tween_;
};

// Keeps an overlay camera working in screen pixels: an orthographic projection over the screen
// each time its rect changes size.
class OverlayCameraProxy : public engine::core::Component, public engine::ui::RectResizeReceiver {
public:
    engine::core::ObjectRef<engine::view::Camera> overlayCamera;
    void OnRectResized() override;
};

// Scales the canvas on its object so that the GUI's reference resolution fits the safe area
// (scale factor 1 / s for the GUI scale s) and pads the notch target by the safe-area insets;
// checked each frame, touching nothing while the scale is unchanged. With `addCanvas`, an object
// authored without a canvas gets one on creation (in camera mode, as screens are shown), with the
// hit tester that lets its graphics take pointers.
class ScreenCanvasScaler : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::ui::UiRect> notchTarget;
    bool addCanvas = false;
    float scale = 0;
    void OnCreated() override;
    void OnEnabled() override { Apply(); }
    void OnFrame() override { Apply(); }
    void Apply();
};

BOOST_DESCRIBE_STRUCT(ScreenFade, (), (fadeColor, duration, anyClickIsOutsideClick))
BOOST_DESCRIBE_STRUCT(OverlayCameraProxy, (), (overlayCamera))
BOOST_DESCRIBE_STRUCT(ScreenCanvasScaler, (), (notchTarget, addCanvas))

}  // namespace tamrows::client
