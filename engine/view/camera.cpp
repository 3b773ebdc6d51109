#include "engine/view/camera.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>

#include "engine/core/require.h"

namespace engine::view {
namespace {

const platform::DisplayFacts*& CurrentDisplay() {
    static const platform::DisplayFacts* display = nullptr;
    return display;
}

std::string Number(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// A 4 × 4 matrix of doubles, for the camera's products and inverses: the screen mapping and the
// rays through pixels are taken from the same float matrices and differ only by their last rounding.
struct Exact {
    double m[4][4] = {};

    static Exact Of(const math::Matrix4x4& f) {
        Exact e;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) e.m[r][c] = f(r, c);
        return e;
    }
    friend Exact operator*(const Exact& a, const Exact& b) {
        Exact p;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                p.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
        return p;
    }
    math::Vector4 Row(int r) const {
        return {static_cast<float>(m[r][0]), static_cast<float>(m[r][1]), static_cast<float>(m[r][2]),
                static_cast<float>(m[r][3])};
    }
    // The inverse by Gauss–Jordan elimination with partial pivoting; false when singular.
    bool Invert(Exact& inverse) const {
        double a[4][8];
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                a[r][c] = m[r][c];
                a[r][c + 4] = r == c ? 1.0 : 0.0;
            }
        }
        for (int c = 0; c < 4; ++c) {
            int pivot = c;
            for (int r = c + 1; r < 4; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
            if (!(a[pivot][c] != 0) || !std::isfinite(a[pivot][c])) return false;
            if (pivot != c) std::swap(a[pivot], a[c]);
            const double scale = 1.0 / a[c][c];
            for (double& v : a[c]) v *= scale;
            for (int r = 0; r < 4; ++r) {
                if (r == c || a[r][c] == 0) continue;
                const double factor = a[r][c];
                for (int k = 0; k < 8; ++k) a[r][k] -= factor * a[c][k];
            }
        }
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) inverse.m[r][c] = a[r][c + 4];
        return true;
    }
    // The point (x, y, z) mapped with the perspective divide.
    void MapPoint(double x, double y, double z, double out[3]) const {
        double h[4];
        for (int r = 0; r < 4; ++r) h[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z + m[r][3];
        const double w = h[3] != 0 ? h[3] : 1;
        for (int r = 0; r < 3; ++r) out[r] = h[r] / w;
    }
};

// The view matrix without the move (points are taken from the camera's position): the inverse
// turn, then z negated so that view space looks along −z.
math::Matrix4x4 Turn(const core::SceneObject& object) {
    math::Matrix4x4 turn = math::Matrix4x4::Compose({}, object.Rotation().Inverse(), {1, 1, 1});
    for (int column = 0; column < 4; ++column) turn(2, column) = -turn(2, column);
    return turn;
}

}  // namespace

bool Camera::SeesScene(core::SceneHandle scene) const {
    return scenes.empty() || std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

int Camera::PixelWidth() const {
    const platform::DisplayFacts* display = CurrentDisplay();
    return display == nullptr ? 0 : display->width;
}

int Camera::PixelHeight() const {
    const platform::DisplayFacts* display = CurrentDisplay();
    return display == nullptr ? 0 : display->height;
}

math::Matrix4x4 Camera::Projection() const {
    if (override_) return *override_;
    if (!(nearPlane < farPlane)) {
        const std::string message = "Camera: nearPlane " + Number(nearPlane) + " must be below farPlane " + Number(farPlane);
        core::Require(false, message.c_str());
    }
    const float aspect = static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
    if (!orthographic) return math::Matrix4x4::Perspective(fieldOfView, aspect, nearPlane, farPlane);
    if (orthographicSize == 0 || !std::isfinite(orthographicSize)) {
        const std::string message = "Camera: orthographicSize " + Number(orthographicSize) + " must be finite and not 0";
        core::Require(false, message.c_str());
    }
    const float halfWidth = orthographicSize * aspect;
    return math::Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearPlane, farPlane);
}

math::Matrix4x4 Camera::WorldToView() const {
    const core::SceneObject& object = Owner();
    // The inverse of the pose (a turn and a move), then z negated so that view space looks along −z.
    const math::Quaternion back = object.Rotation().Inverse();
    const math::Vector3 moved = back * (-object.Position());
    math::Matrix4x4 view = math::Matrix4x4::Compose(moved, back, {1, 1, 1});
    for (int column = 0; column < 4; ++column) view(2, column) = -view(2, column);
    return view;
}

ScreenMapping Camera::Mapping() const {
    const core::SceneObject& object = Owner();
    const math::Matrix4x4 turn = Turn(object);
    const Exact clip = Exact::Of(Projection()) * Exact::Of(turn);
    ScreenMapping mapping;
    mapping.origin_ = object.Position();
    mapping.width_ = static_cast<float>(PixelWidth());
    mapping.height_ = static_cast<float>(PixelHeight());
    // screen x = width × (clip x / w + 1) / 2 = (width / 2 × (row 0 + row 3)) · p / (row 3 · p).
    Exact rows;
    for (int c = 0; c < 4; ++c) {
        rows.m[0][c] = (clip.m[0][c] + clip.m[3][c]) * (mapping.width_ * 0.5);
        rows.m[1][c] = (clip.m[1][c] + clip.m[3][c]) * (mapping.height_ * 0.5);
        rows.m[2][c] = clip.m[3][c];
        rows.m[3][c] = -turn(2, c);
    }
    mapping.x_ = rows.Row(0);
    mapping.y_ = rows.Row(1);
    mapping.w_ = rows.Row(2);
    mapping.depth_ = rows.Row(3);
    return mapping;
}

void Camera::ViewSegment(math::Vector2 viewport, math::Vector3& nearPoint, math::Vector3& farPoint) const {
    const core::SceneObject& object = Owner();
    const Exact clip = Exact::Of(Projection()) * Exact::Of(Turn(object));
    Exact unproject;
    if (!clip.Invert(unproject)) {
        nearPoint = farPoint = object.Position();
        return;
    }
    const double x = viewport.x * 2.0 - 1, y = viewport.y * 2.0 - 1;
    double n[3], f[3];
    unproject.MapPoint(x, y, -1, n);
    unproject.MapPoint(x, y, 1, f);
    const math::Vector3 at = object.Position();
    nearPoint = {static_cast<float>(at.x + n[0]), static_cast<float>(at.y + n[1]), static_cast<float>(at.z + n[2])};
    farPoint = {static_cast<float>(at.x + f[0]), static_cast<float>(at.y + f[1]), static_cast<float>(at.z + f[2])};
}

math::Ray Camera::ViewportToRay(math::Vector2 viewport) const {
    math::Vector3 nearPoint, farPoint;
    ViewSegment(viewport, nearPoint, farPoint);
    return math::Ray(nearPoint, farPoint - nearPoint);
}

math::Ray Camera::ScreenToRay(math::Vector2 screen) const {
    return ViewportToRay({screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight())});
}

math::Vector3 Camera::ScreenToWorld(math::Vector2 screen, float viewDepth) const {
    math::Vector3 nearPoint, farPoint;
    ViewSegment({screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight())}, nearPoint,
                farPoint);
    // The point of the line through both whose view depth is `viewDepth`.
    const math::Vector3 forward = Owner().Rotation() * math::Vector3{0, 0, 1};
    const math::Vector3 at = Owner().Position();
    const float nearDepth = math::Dot(nearPoint - at, forward), farDepth = math::Dot(farPoint - at, forward);
    const float t = farDepth == nearDepth ? 0 : (viewDepth - nearDepth) / (farDepth - nearDepth);
    return nearPoint + (farPoint - nearPoint) * t;
}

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
    override_ = from.override_;
}

std::vector<Camera*> Cameras::Enabled() {
    std::vector<Camera*> cameras;
    for (const auto& entry : core::EnabledSet<Camera>::Members()) cameras.push_back(entry.item);
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->CreationNumber() < b->CreationNumber();
    });
    return cameras;
}

void Cameras::UseDisplay(const platform::DisplayFacts* display) { CurrentDisplay() = display; }

const platform::DisplayFacts* Cameras::Display() { return CurrentDisplay(); }

}  // namespace engine::view
