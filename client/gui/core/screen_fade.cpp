/*
 * Draws and fades a popup's backdrop, and fits an overlay camera and a canvas to the screen. Fade
 * picks the end colour and hands it to FadeEx, whose tween calls ColorLerp; that moves the
 * inherited colour towards targetColor and marks the mesh dirty, so that BuildMesh takes up the
 * new value. A hole goes a similar way: PunchHole stores a world box, and HoleRect turns it into
 * local coordinates when the mesh is built. The camera and canvas components share ScreenSize but
 * no state with the fade.
 */
#include "client/gui/core/screen_fade.h"

#include <algorithm>
#include <cmath>

#include "client/gui/core/gui_services.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/safe_area.h"
#include "engine/math/matrix4x4.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/view/camera.h"

namespace tamrows::client {

namespace {

// Keeps red, green and blue, so a fade between the two end colours moves only alpha and shows no
// tint on the way.
engine::math::Color Transparent(engine::math::Color c) { return {c.r, c.g, c.b, 0}; }

// The screen's size in pixels; (0, 0) while no display is in use.
engine::math::Vector2 ScreenSize() {
    const engine::platform::DisplayFacts* display = engine::view::Cameras::Display();
    if (display == nullptr) return {0, 0};
    return {static_cast<float>(display->width), static_cast<float>(display->height)};
}

}  // namespace

// tween_ starts out fresh in the copy: the callback of a running tween holds the source's this and
// would go on changing the source.
ScreenFade::ScreenFade(const ScreenFade& other)
    : UiGraphic(other),
      fadeColor(other.fadeColor),
      duration(other.duration),
      targetColor(other.targetColor),
      anyClickIsOutsideClick(other.anyClickIsOutsideClick),
      hole(other.hole) {}

void ScreenFade::OnCreated() {
    color = Transparent(fadeColor);
    targetColor = color;
    MarkMeshDirty();
}

// Without force the fade starts from the colour of the moment, so turning one round halfway causes
// no jump. The caller's delay is left as it is.
float ScreenFade::Fade(bool fadeIn, bool force, float& /*delay*/) {
    if (force) {
        color = fadeIn ? Transparent(fadeColor) : fadeColor;
        MarkMeshDirty();
    }
    // Hit testing goes off as a fade out begins, not once the backdrop has vanished.
    if (auto* tester = Owner().Get<engine::ui::GraphicHitTester>()) tester->SetEnabled(fadeIn);
    hitTarget = fadeIn;
    FadeEx(fadeIn ? fadeColor : Transparent(fadeColor), duration);
    return duration;
}

void ScreenFade::FadeEx(engine::math::Color value, float seconds) {
    // Set before either branch below, since ColorLerp reads its goal from this field.
    targetColor = value;
    if (!Owner().ActiveInHierarchy()) {
        // No routine runs on an inactive object: land at once.
        ColorLerp(0);
        return;
    }
    tween_.Start(*this, [this](float k) { ColorLerp(k); }, seconds);
}

// k is the share of the remaining distance to keep, measured from the current colour and not from
// the fade's start, so calls compound. With alpha 0 and target 0.4, k = 0.5 gives 0.2, a second
// 0.5 gives 0.3, and 0 lands exactly on 0.4. Without the clamp a negative k would overshoot the
// target.
void ScreenFade::ColorLerp(float k) {
    const float keep = std::clamp(k, 0.0f, 1.0f);
    const auto step = [keep](float target, float current) { return target + keep * (current - target); };
    color = {step(targetColor.r, color.r), step(targetColor.g, color.g), step(targetColor.b, color.b),
             step(targetColor.a, color.a)};
    MarkMeshDirty();
}

// The box is projected only when the mesh is built, so a later camera move shows in the hole at
// the next rebuild.
void ScreenFade::PunchHole(const Box& box) {
    hole = box;
    MarkMeshDirty();
}

const engine::render::Texture& ScreenFade::DrawnTexture() const {
    if (hole) {
        if (const engine::render::Texture* texture = GuiServices::Current().globalTexture("hole")) return *texture;
    }
    return engine::render::Texture::White();
}

std::optional<engine::math::Rect> ScreenFade::HoleRect() const {
    if (!hole) return std::nullopt;
    const engine::view::Camera* world = GuiServices::Current().mainCamera();
    const engine::ui::UiRect* rect = Rect();
    if (world == nullptr || rect == nullptr) return std::nullopt;
    const engine::ui::Canvas* canvas = OwnCanvas();
    const engine::ui::Canvas* root = canvas != nullptr ? canvas->RootCanvas() : nullptr;
    const engine::view::Camera* uiCamera = root != nullptr ? root->ShownBy() : nullptr;
    // Two cameras take part: the world camera gives the screen point, and the camera that shows
    // the root canvas takes it into this rect's space.
    const auto project = [&](engine::math::Vector3 corner) -> std::optional<engine::math::Vector2> {
        const engine::math::Vector3 screen = world->WorldToScreen(corner);
        return engine::ui::ScreenToLocal(*rect, {screen.x, screen.y}, uiCamera);
    };
    // Two opposite corners stand for the whole box; the other six are not projected.
    const auto p1 = project(hole->center + hole->extents);
    const auto p2 = project(hole->center - hole->extents);
    if (!p1 || !p2) return std::nullopt;
    const engine::math::Vector2 size{p1->x - p2->x, p1->y - p2->y};
    // Growing by signed sizes works in either direction. Corners at 10 and 20 give x = 8 and width
    // 14, so 8 to 22; if the first corner lies left of the second, x = 22 and width -14 cover the
    // same span.
    return engine::math::Rect{p2->x - 0.2f * size.x, p2->y - 0.2f * size.y, 1.4f * size.x, 1.4f * size.y};
}

void ScreenFade::BuildMesh(engine::ui::UiMeshBuilder& mesh) {
    const engine::math::Rect r = PixelAdjustedRect();
    const engine::math::Color32 c = engine::math::Color32::From(color);
    const std::optional<engine::math::Rect> holeRect = HoleRect();
    // One quad covers the whole rect even with a hole: the hole rectangle is mapped to 0..1, and
    // points outside it get coordinates beyond that range. With a hole at x = 8 and width 14, a
    // left edge at -6 gets u = -1. A zero size yields 0 instead of a division by zero.
    const auto uv = [&](float x, float y) -> engine::math::Vector2 {
        if (!holeRect) return {r.width != 0 ? (x - r.x) / r.width : 0, r.height != 0 ? (y - r.y) / r.height : 0};
        return {holeRect->width != 0 ? (x - holeRect->x) / holeRect->width : 0,
                holeRect->height != 0 ? (y - holeRect->y) / holeRect->height : 0};
    };
    const float left = r.x, right = r.x + r.width, bottom = r.y, top = r.y + r.height;
    mesh.AddQuad({{left, bottom, 0}, c, uv(left, bottom)}, {{left, top, 0}, c, uv(left, top)},
                 {{right, top, 0}, c, uv(right, top)}, {{right, bottom, 0}, c, uv(right, bottom)});
}

void ScreenFade::OnPointerClick(engine::ui::PointerData& data) {
    // A click whose press was on another object, such as a child, is dropped here unless the flag
    // is set.
    if (!anyClickIsOutsideClick && data.rawPressedObject.Get() != &Owner()) return;
    if (auto* screen = Owner().Get<UIScreen<>>()) screen->OutsideClick();
}

void OverlayCameraProxy::OnRectResized() {
    engine::view::Camera* camera = overlayCamera.Get();
    if (camera == nullptr) return;
    const engine::math::Vector2 screen = ScreenSize();
    // One world unit equals one pixel, with the origin in the lower left corner. The size is that
    // of the display, not of the rect that was resized.
    camera->SetProjection(engine::math::Matrix4x4::Ortho(0, screen.x, 0, screen.y, -100, 100));
}

void ScreenCanvasScaler::OnCreated() {
    // An object that already has a canvas is left entirely alone, so it gets no hit tester here
    // either.
    if (!addCanvas || Owner().Get<engine::ui::Canvas>() != nullptr) return;
    Owner().Add<engine::ui::Canvas>().mode = engine::ui::CanvasMode::Camera;
    if (Owner().Get<engine::ui::GraphicHitTester>() == nullptr) Owner().Add<engine::ui::GraphicHitTester>();
}

void ScreenCanvasScaler::Apply() {
    const float s = SafeAreaInfo::ScreenToGuiScale();
    // scale starts at 0, so the first non-zero result is applied.
    if (s == scale) return;
    // s turns pixels into GUI units and the canvas factor is the inverse: s = 0.5 gives 2 pixels
    // per unit.
    if (auto* canvas = Owner().Get<engine::ui::Canvas>()) canvas->scaleFactor = 1 / s;
    scale = s;
    engine::ui::UiRect* target = notchTarget.Get();
    if (target == nullptr) return;
    const engine::math::Rect safe = SafeAreaInfo::SafeArea();
    const engine::math::Vector2 screen = ScreenSize();
    // Insets are converted to GUI units and cut to whole ones: 33 pixels at s = 0.5 become 16. The
    // upper right offsets are negated because they point inwards from that corner.
    target->SetLowerLeftOffset({std::trunc(safe.x * s), std::trunc(safe.y * s)});
    target->SetUpperRightOffset({-std::trunc((screen.x - (safe.x + safe.width)) * s),
                                 -std::trunc((screen.y - (safe.y + safe.height)) * s)});
}

}  // namespace tamrows::client
