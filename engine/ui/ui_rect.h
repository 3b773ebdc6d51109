#pragma once

#include <boost/describe.hpp>

#include <array>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_component.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"

namespace engine::ui {

enum class Axis { Horizontal, Vertical };

// A component that wants to hear when its object's rect changes size: told once per change, in
// the layout phase (12), parents before their children.
class RectResizeReceiver {
public:
    virtual ~RectResizeReceiver() = default;
    virtual void OnRectResized() = 0;
};

// The rectangle of a UI object inside its parent's rectangle. The anchors (0 to 1 over the parent
// rect) fix its corners to the parent; sizeDelta is what its size adds to the anchors' span;
// anchoredPosition moves its pivot from the point the anchors give for the pivot. It writes its
// object's local x and y (z, rotation and scale stay its own); a root canvas's rect is the screen's
// (see Canvas). Main thread.
class UiRect final : public UiComponent {
public:
    UiRect() : UiComponent(kRect) {}
    // Leaves the layout's list of roots to lay out.
    ~UiRect() override;
    math::Vector2 anchorMin{0.5f, 0.5f};
    math::Vector2 anchorMax{0.5f, 0.5f};
    // The point (0 to 1 over the own rect) that the object's position marks.
    math::Vector2 pivot{0.5f, 0.5f};
    math::Vector2 anchoredPosition{};
    math::Vector2 sizeDelta{100, 100};

    // The lower-left corner's offset from the lower-left anchor point; setting it keeps the other corner.
    math::Vector2 lowerLeftOffset() const;
    void SetLowerLeftOffset(math::Vector2 offset);
    // The upper-right corner's offset from the upper-right anchor point; setting it keeps the other corner.
    math::Vector2 upperRightOffset() const;
    void SetUpperRightOffset(math::Vector2 offset);

    // The rect in the object's local space, relative to the pivot: (−pivot × size, size). Computed
    // from the parents' rects as they are now. Stops the program naming the object's path when an
    // anchor, the pivot or a size is not finite.
    math::Rect rect() const;
    // The size of the parent rect this one is laid out in (a root canvas: the screen's, divided
    // by the scale factor; no parent rect: zero).
    math::Vector2 ParentSize() const;
    // Sets sizeDelta on one axis so that the rect is `size` long there, whatever the anchors span.
    void SetSizeKeepingAnchors(Axis axis, float size);

    // The rect's corners in world space (bottom-left, top-left, top-right, bottom-right), after
    // placing this object and its ancestors from their parents' rects.
    std::array<math::Vector3, 4> CornersInWorld() const;
    // Places the rects from the root of this object's tree down to this one (their local x and y).
    void Place() const;

    // The rect of the parent object, or nullptr.
    UiRect* ParentRect() const;
    // The rect `object` lays its children out in: its own UiRect's, or a root canvas's; false
    // without either.
    static bool LayoutRectOf(const core::SceneObject& object, math::Rect& rect);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Canvas;
    // Writes the own local x and y from the parent rect (a root canvas places its own object).
    void PlaceInParent() const;
    // The rect inside a parent rect of `parentSize` (not for a root canvas's object).
    math::Rect RectIn(math::Vector2 parentSize) const;
    // Writes the own local x and y inside `parent` (not for a root canvas's object).
    void PlaceIn(const math::Rect& parent) const;
    void RequireFinite() const;
    // The size told to the resize receivers last; NaN before the first layout.
    math::Vector2 notifiedSize_{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
};
BOOST_DESCRIBE_STRUCT(UiRect, (), (anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta))

}  // namespace engine::ui
