#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/enabled_set.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_mesh.h"
#include "engine/view/camera.h"

namespace engine::ui {

class UiGraphic;
class UiRect;
class RectClip;

// How a root canvas is shown: over the screen in pixels, or in front of a camera.
enum class CanvasMode { Overlay, Camera };

// One graphic of a draw list: its mesh in world space with the groups' alpha multiplied into the
// vertex colours, its texture, and the clip rect (in the canvas's local space) when one applies.
struct UiDrawItem {
    UiGraphic* graphic = nullptr;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> triangles;
    const render::Texture* texture = nullptr;
    bool clipped = false;
    math::Rect clipRect;
};

// The root of a UI tree. A root canvas spans the screen divided by `scaleFactor`: in overlay mode
// its object sits at the screen's centre with one world unit a pixel (times the scale factor); in
// camera mode (with a live camera; without one it is shown as overlay) `distance` in front of the
// camera, turned as it, scaled so that its rect fills the view. A canvas below another is laid out
// as a rect of its parent; with `ownSorting` it keeps its own sorting order and its own draw list.
// Main thread.
class Canvas final : public UiComponent {
public:
    Canvas() : UiComponent(kCanvas) {}
    CanvasMode mode = CanvasMode::Overlay;
    core::ObjectRef<view::Camera> camera;
    float distance = 100;
    bool ownSorting = false;
    int sortingOrder = 0;
    float scaleFactor = 1;

    // The canvas that holds `object`: the nearest one on it or its ancestors (active ones, or, for
    // an inactive object, any); nullptr when none.
    static Canvas* Find(const core::SceneObject& object);

    // The topmost canvas among this one and its ancestors.
    Canvas* RootCanvas() const;
    bool IsRoot() const;
    // The camera the root canvas is shown by, or nullptr for an overlay (screen and canvas points coincide).
    view::Camera* ShownBy() const;
    // The sorting order it draws at: its own when it is a root or sorts on its own, else its parent canvas's.
    int EffectiveSortingOrder() const;
    // The size of a root canvas's rect: the screen's in pixels divided by the scale factor.
    math::Vector2 Size() const;

    // Brings the layout of this canvas's tree up to date now: rect poses, resize notices, dirty
    // meshes, and the list of graphics that draws and hits use. The layout phase does this for
    // every root canvas.
    void Refresh();
    // The graphics it draws, in draw order (those of nested canvases that sort on their own are in
    // theirs), as of the last refresh.
    std::vector<UiDrawItem> DrawList();

    // A graphic of the canvas as the last refresh found it (one graphic per object).
    struct Entry {
        UiGraphic* graphic;
        Canvas* canvas;  // the nearest canvas (this one or a nested one)
        float alpha;
        bool blocksHits;
        // In the canvas's plane (see HitShape); otherwise OffPlane()[offPlane] maps world points
        // to the graphic's local ones.
        bool planar;
        std::uint32_t clipBegin, clipCount;  // into Clips()
        std::uint32_t offPlane;
        int drawDepth;
        math::Rect rect;  // the graphic's rect
    };
    // What the hit tester reads of every entry, packed: for a graphic in the canvas's plane, the
    // map from the canvas's local x and y to the graphic's (x' = [0]x + [1]y + [2], y' = [3]x +
    // [4]y + [5]) and the graphic's rect as bounds.
    struct HitShape {
        float toLocal[6];
        float xMin, yMin, xMax, yMax;
    };
    const std::vector<HitShape>& HitShapes() const { return shapes_; }
    const std::vector<math::Matrix4x4>& OffPlane() const { return offPlane_; }
    const std::vector<Entry>& Entries();
    const std::vector<RectClip*>& Clips() const { return clips_; }
    // The world-to-local matrix of the canvas's object at the last refresh.
    const math::Matrix4x4& WorldToCanvas() const { return worldToCanvas_; }

    // Places a root canvas's object (nothing for a nested one).
    void PlaceRoot() const;

    std::uint64_t CreationNumber() const { return order_.Value(); }
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Walk(bool layout);
    std::vector<Entry> entries_;
    std::vector<RectClip*> clips_;
    std::vector<HitShape> shapes_;
    std::vector<math::Matrix4x4> offPlane_;
    math::Matrix4x4 worldToCanvas_;
    std::uint64_t builtVersion_ = 0;
    core::CreationOrder order_;
    core::EnabledSet<Canvas>::Member member_;
};

// The point in `rect`'s local space under screen point `screen` seen by `camera` (nullptr: screen
// and world points coincide, looking along +z); none when the ray misses the rect's plane.
std::optional<math::Vector2> ScreenToLocal(const UiRect& rect, math::Vector2 screen, const view::Camera* camera);
// The world point on `rect`'s plane under `screen`; none when the ray misses the plane.
std::optional<math::Vector3> ScreenToWorldInRect(const UiRect& rect, math::Vector2 screen, const view::Camera* camera);
// Whether `screen` falls inside `rect`'s rect.
bool RectContainsScreenPoint(const UiRect& rect, math::Vector2 screen, const view::Camera* camera);

// The UI's work in the layout phase (12) (see ui_layout.h). Main thread.
class UiLayout {
public:
    // Refreshes every enabled root canvas on an active object, in creation order; false when no
    // canvas is enabled (then it costs one test).
    static bool Run();
    // Counts changes of what is enabled in UI trees; a canvas rebuilds its entries when the count
    // moved since its last refresh, so entries never name a destroyed graphic.
    static std::uint64_t Version();
    static void Changed();
};

}  // namespace engine::ui
