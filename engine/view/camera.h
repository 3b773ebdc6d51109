#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset_reference.h"
#include "engine/core/enabled_set.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/platform/platform_host.h"

namespace engine::render {
class Shader;
}

namespace engine::view {

// Something a camera can draw into instead of the display (a render target): its size in pixels.
class CameraTarget {
public:
    virtual ~CameraTarget() = default;
    virtual int PixelWidth() const = 0;
    virtual int PixelHeight() const = 0;
    // The name a frame record gives it.
    virtual const std::string& TargetName() const = 0;
};

// What a camera is for: the game's own views, or a tool's (which draw nothing in the game).
enum class CameraKind { Game, SceneView, Preview };

// What a camera clears before it draws.
enum class ClearMode { ColorAndDepth, DepthOnly, Nothing };

// A camera's world-to-screen mapping frozen at one moment (its pose, projection and pixel size),
// for mapping many points in one frame: WorldToScreen costs four dot products and one division.
class ScreenMapping {
public:
    // The screen point of `world`: pixels from the bottom-left corner, z the view depth (the
    // distance in front of the camera along its forward axis).
    math::Vector3 WorldToScreen(math::Vector3 world) const {
        // Taken from the camera's position, so that far from the origin the terms stay small.
        const math::Vector3 p = world - origin_;
        const float inverseW = 1 / (Dot(w_, p) + w_.w);
        return {(Dot(x_, p) + x_.w) * inverseW, (Dot(y_, p) + y_.w) * inverseW, Dot(depth_, p)};
    }
    // The viewport point of `world`: (0, 0) bottom left to (1, 1) top right, z the view depth.
    math::Vector3 WorldToViewport(math::Vector3 world) const {
        const math::Vector3 s = WorldToScreen(world);
        return {s.x / width_, s.y / height_, s.z};
    }

private:
    friend class Camera;
    static float Dot(math::Vector4 row, math::Vector3 p) { return row.x * p.x + row.y * p.y + row.z * p.z; }
    // Rows giving screen x × w, screen y × w, w and the view depth of a point taken from origin_.
    math::Vector4 x_, y_, w_, depth_;
    math::Vector3 origin_;
    float width_ = 1, height_ = 1;
};

// A camera on a scene object: looks along its object's forward axis (+z) from its world position
// (the object's scale is ignored). Screen pixels count from the bottom-left corner; rays start on
// the near plane. The projection is derived from the settings and the pixel aspect unless
// SetProjection overrides it, which holds until ResetProjection. Main thread.
class Camera : public core::Component {
public:
    CameraKind kind = CameraKind::Game;
    // Drawing order: lower depths first.
    float depth = 0;
    // The layers whose objects it draws.
    content::LayerSet cullingMask{0xFFFFFFFFu};
    ClearMode clearMode = ClearMode::ColorAndDepth;
    math::Color clearColor{0.19f, 0.3f, 0.47f, 0};
    bool orthographic = false;
    // Half the view's height in world units, when orthographic.
    float orthographicSize = 5;
    // The vertical field of view in degrees, when perspective.
    float fieldOfView = 60;
    float nearPlane = 0.3f;
    float farPlane = 1000;
    // The scenes whose objects it draws; empty: every scene.
    std::vector<core::SceneHandle> scenes;
    // What it draws into; null: the display. The target must outlive its use by the camera.
    const CameraTarget* target = nullptr;
    // Draws the objects whose shaders carry the tag `replacementTag` with this shader instead (every
    // object when the tag is empty); null: each object's own shader.
    const render::Shader* replacementShader = nullptr;
    std::string replacementTag;

    // Whether it draws the objects of `scene`.
    bool SeesScene(core::SceneHandle scene) const;

    // The projection: the override when one is set, else derived from the settings and the pixel
    // aspect. Stops the program, naming the value, when near ≥ far or the orthographic size is 0.
    math::Matrix4x4 Projection() const;
    // Replaces the derived projection with `projection` until ResetProjection.
    void SetProjection(const math::Matrix4x4& projection) { override_ = projection; }
    // Goes back to the projection derived from the settings.
    void ResetProjection() { override_.reset(); }
    bool HasProjectionOverride() const { return override_.has_value(); }

    // The size in pixels of what it draws into: its target's, else the display's.
    int PixelWidth() const;
    int PixelHeight() const;

    // The world-to-view matrix: the inverse of its pose, with view space looking along −z.
    math::Matrix4x4 WorldToView() const;
    // Its mapping as it is now (see ScreenMapping).
    ScreenMapping Mapping() const;

    // The ray through the screen point `screen` (pixels), from the near plane.
    math::Ray ScreenToRay(math::Vector2 screen) const;
    // The ray through the viewport point `viewport` ((0, 0) bottom left, (1, 1) top right).
    math::Ray ViewportToRay(math::Vector2 viewport) const;
    // The screen point of `world` (z: the view depth).
    math::Vector3 WorldToScreen(math::Vector3 world) const { return Mapping().WorldToScreen(world); }
    // The viewport point of `world` (z: the view depth).
    math::Vector3 WorldToViewport(math::Vector3 world) const { return Mapping().WorldToViewport(world); }
    // The world point under the screen point `screen` at view depth `depth`.
    math::Vector3 ScreenToWorld(math::Vector2 screen, float depth) const;

    // Takes every setting of `from` (kind, depth, culling mask, clearing, projection settings and
    // override, target and replacement shader); not its pose, parent, scenes or enabled flag.
    void CopySettings(const Camera& from);

    // Its place among the cameras made so far.
    std::uint64_t CreationNumber() const { return order_.Value(); }

    void OnEnabled() override;
    void OnDisabled() override { member_.Leave(); }

private:
    // The points of the viewport point on the near and far planes, as offsets from the camera's
    // position (zero for a projection without an inverse).
    struct Segment {
        std::array<double, 3> nearPoint{}, farPoint{};
    };
    Segment ViewSegment(math::Vector2 viewport) const;
    // The world point at `offset` from the camera's position.
    math::Vector3 FromCamera(const std::array<double, 3>& offset) const;

    std::optional<math::Matrix4x4> override_;
    core::CreationOrder order_;
    core::EnabledSet<Camera>::Member member_;
};

// The cameras in use. Main thread.
class Cameras {
public:
    // The enabled cameras on active objects, by depth, then creation order.
    static std::vector<Camera*> Enabled();
    // Makes `display` the display whose size cameras draw at (the host's); null: none, and a
    // camera's pixel size is 0.
    static void UseDisplay(const platform::DisplayFacts* display);
    static const platform::DisplayFacts* Display();
    // Raised whenever a camera becomes enabled (the rendering wakes on it).
    static core::Signal<>& CameraEnabled();
};

}  // namespace engine::view
