/*
 * Turns a camera's settings, pose and pixel size into projections, screen mappings and rays, and
 * holds the display pointer shared by cameras that have no target. Mapping and ViewSegment both
 * multiply Projection by the move-free Turn in double: one goes from world to screen, the other
 * inverts the product to come back. Both work relative to the camera's position, which FromCamera
 * adds back last. Nothing is cached, so a change of pose, setting or display shows in the next
 * call. Enabling a camera puts it in the set that Cameras::Enabled sorts for drawing.
 */
#include "engine/view/camera.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <string>

#include "engine/core/require.h"

namespace engine::view {
namespace {

// Returns a reference to the pointer itself, so UseDisplay can assign through it while the size
// getters only read it.
const platform::DisplayFacts*& CurrentDisplay() {
    static const platform::DisplayFacts* display = nullptr;
    return display;
}

// std::to_string writes six decimals; the trailing zeros go first, then a bare point: 10 becomes
// "10.000000", "10.", "10", and 0.3 becomes "0.3".
std::string Number(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

math::Vector4 Row(const math::Matrix4x4d& m, int r) {
    return {static_cast<float>(m(r, 0)), static_cast<float>(m(r, 1)), static_cast<float>(m(r, 2)), static_cast<float>(m(r, 3))};
}

// The view matrix without the move (points are taken from the camera's position): the inverse
// turn, then z negated so that view space looks along −z.
math::Matrix4x4 Turn(const core::SceneObject& object) {
    math::Matrix4x4 turn = math::Matrix4x4::Compose({}, object.Rotation().Inverse(), {1, 1, 1});
    // With no rotation, a point 5 units ahead (z = 5) gets view z −5.
    for (int column = 0; column < 4; ++column) turn(2, column) = -turn(2, column);
    return turn;
}

}  // namespace

bool Camera::SeesScene(core::SceneHandle scene) const {
    return scenes.empty() || std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

int Camera::PixelWidth() const {
    if (target != nullptr) return target->PixelWidth();
    const platform::DisplayFacts* display = CurrentDisplay();
    return display == nullptr ? 0 : display->width;
}

int Camera::PixelHeight() const {
    if (target != nullptr) return target->PixelHeight();
    const platform::DisplayFacts* display = CurrentDisplay();
    return display == nullptr ? 0 : display->height;
}

math::Matrix4x4 Camera::Projection() const {
    // An override is returned before any check, so the planes and the orthographic size may hold
    // any values while one is set.
    if (override_) return *override_;
    // Negating "less than", rather than testing near ≥ far, also catches NaN in either plane.
    if (!(nearPlane < farPlane)) {
        const std::string message = "Camera: nearPlane " + Number(nearPlane) + " must be below farPlane " + Number(farPlane);
        core::Require(false, message.c_str());
    }
    // Both sizes become float before the division; as integers 1920 / 1080 would give 1.
    const float aspect = static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
    if (!orthographic) return math::Matrix4x4::Perspective(fieldOfView, aspect, nearPlane, farPlane);
    // A negative size passes and swaps the bounds on both axes.
    if (orthographicSize == 0 || !std::isfinite(orthographicSize)) {
        const std::string message = "Camera: orthographicSize " + Number(orthographicSize) + " must be finite and not 0";
        core::Require(false, message.c_str());
    }
    // At 1920×1080 a size of 5 gives a half width of about 8.89, so the view spans 17.78 by 10
    // units.
    const float halfWidth = orthographicSize * aspect;
    return math::Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearPlane, farPlane);
}

math::Matrix4x4 Camera::WorldToView() const {
    const core::SceneObject& object = Owner();
    math::Matrix4x4 view = Turn(object);
    // The position goes through the turn that already has z negated, so the move has matching
    // signs. An unturned camera at z = −5 gets a z move of −5, which puts the world origin 5 in
    // front.
    const math::Vector3 moved = view.MapDirection(-object.Position());
    view(0, 3) = moved.x;
    view(1, 3) = moved.y;
    view(2, 3) = moved.z;
    return view;
}

ScreenMapping Camera::Mapping() const {
    const core::SceneObject& object = Owner();
    const math::Matrix4x4 turn = Turn(object);
    // Taken in double, so the mapping and the rays through pixels differ only by their last rounding.
    const math::Matrix4x4d clip = math::Matrix4x4d::From(Projection()) * math::Matrix4x4d::From(turn);
    ScreenMapping mapping;
    mapping.origin_ = object.Position();
    mapping.width_ = static_cast<float>(PixelWidth());
    mapping.height_ = static_cast<float>(PixelHeight());
    // screen x = width × (clip x / w + 1) / 2 = (width / 2 × (row 0 + row 3)) · p / (row 3 · p).
    math::Matrix4x4d rows;
    // Adding row 3 shifts −1..1 to 0..2 and half the size scales it to pixels: clip x / w of 0.5
    // at width 1920 gives 960 × 1.5 = 1440.
    for (int c = 0; c < 4; ++c) {
        rows(0, c) = (clip(0, c) + clip(3, c)) * (mapping.width_ * 0.5);
        rows(1, c) = (clip(1, c) + clip(3, c)) * (mapping.height_ * 0.5);
        rows(2, c) = clip(3, c);
        // Depth comes from the turn alone, so no projection or override changes it; the minus
        // undoes the flip in Turn and makes depth positive in front.
        rows(3, c) = -turn(2, c);
    }
    mapping.x_ = Row(rows, 0);
    mapping.y_ = Row(rows, 1);
    mapping.w_ = Row(rows, 2);
    mapping.depth_ = Row(rows, 3);
    return mapping;
}

Camera::Segment Camera::ViewSegment(math::Vector2 viewport) const {
    const math::Matrix4x4d clip = math::Matrix4x4d::From(Projection()) * math::Matrix4x4d::From(Turn(Owner()));
    math::Matrix4x4d unproject;
    // With the zero segment returned here, ScreenToWorld yields the camera's own position.
    if (!clip.Invert(unproject)) return {};
    // Viewport 0..1 becomes clip −1..1, so 0.25 gives −0.5; clip z of −1 and 1 below are the near
    // and far planes.
    const double x = viewport.x * 2.0 - 1, y = viewport.y * 2.0 - 1;
    return {unproject.MapPoint(x, y, -1), unproject.MapPoint(x, y, 1)};
}

math::Vector3 Camera::FromCamera(const std::array<double, 3>& offset) const {
    const math::Vector3 at = Owner().Position();
    return {static_cast<float>(at.x + offset[0]), static_cast<float>(at.y + offset[1]), static_cast<float>(at.z + offset[2])};
}

math::Ray Camera::ViewportToRay(math::Vector2 viewport) const {
    const Segment segment = ViewSegment(viewport);
    // The direction is subtracted from offsets in double, before the camera's position is added,
    // so it loses no precision far from the origin.
    const std::array<double, 3> along = {segment.farPoint[0] - segment.nearPoint[0], segment.farPoint[1] - segment.nearPoint[1],
                                         segment.farPoint[2] - segment.nearPoint[2]};
    return math::Ray(FromCamera(segment.nearPoint),
                     {static_cast<float>(along[0]), static_cast<float>(along[1]), static_cast<float>(along[2])});
}

math::Ray Camera::ScreenToRay(math::Vector2 screen) const {
    return ViewportToRay({screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight())});
}

math::Vector3 Camera::ScreenToWorld(math::Vector2 screen, float viewDepth) const {
    const Segment segment =
        ViewSegment({screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight())});
    // The point of the line through both whose view depth (along the forward axis) is `viewDepth`.
    const math::Vector3 forward = Owner().Rotation() * math::Vector3{0, 0, 1};
    const auto depthOf = [&](const std::array<double, 3>& p) {
        return p[0] * forward.x + p[1] * forward.y + p[2] * forward.z;
    };
    const double nearDepth = depthOf(segment.nearPoint), farDepth = depthOf(segment.farPoint);
    // t is not clamped, so depths outside the planes extrapolate along the line. With planes at 10
    // and 200, depth 40 gives 30 / 190, about 0.158. Equal depths take the near point instead of
    // dividing by zero.
    const double t = farDepth == nearDepth ? 0 : (viewDepth - nearDepth) / (farDepth - nearDepth);
    std::array<double, 3> point;
    for (int i = 0; i < 3; ++i) point[i] = segment.nearPoint[i] + (segment.farPoint[i] - segment.nearPoint[i]) * t;
    return FromCamera(point);
}

// Fields are copied one by one, so a setting added to the class must be added here too. The target
// and shader are copied as pointers, and both cameras then share them.
void Camera::CopySettings(const Camera& from) {
    kind = from.kind;
    depth = from.depth;
    cullingMask = from.cullingMask;
    clearMode = from.clearMode;
    clearColor = from.clearColor;
    orthographic = from.orthographic;
    orthographicSize = from.orthographicSize;
    fieldOfView = from.fieldOfView;
    nearPlane = from.nearPlane;
    farPlane = from.farPlane;
    // This also copies the lack of an override: one set on this camera is dropped when `from` has
    // none.
    override_ = from.override_;
    target = from.target;
    replacementShader = from.replacementShader;
    replacementTag = from.replacementTag;
}

void Camera::OnEnabled() {
    // Joining comes before the signal, so a listener that calls Cameras::Enabled already finds
    // this camera.
    member_.Join(*this);
    Cameras::CameraEnabled().Emit();
}

core::Signal<>& Cameras::CameraEnabled() {
    static core::Signal<> signal;
    return signal;
}

std::vector<Camera*> Cameras::Enabled() {
    std::vector<Camera*> cameras;
    for (const auto& entry : core::EnabledSet<Camera>::Members()) cameras.push_back(entry.item);
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        // std::sort does not keep equal elements in order, so without this tie-break cameras of
        // one depth could change places.
        return a->CreationNumber() < b->CreationNumber();
    });
    return cameras;
}

// Only the pointer is kept: the display must outlive its use here or be replaced, for instance by
// null.
void Cameras::UseDisplay(const platform::DisplayFacts* display) { CurrentDisplay() = display; }

const platform::DisplayFacts* Cameras::Display() { return CurrentDisplay(); }

}  // namespace engine::view
