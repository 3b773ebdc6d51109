#pragma once

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/render/texture.h"
#include "engine/ui/controls.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

// A held button that scrolls a scroll view: while pressed, each frame moves the view's
// normalised position in `direction` by `speed` per second, on an axis the view scrolls only.
class ScrollButton : public engine::ui::SelectableControl {
public:
    enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

    engine::core::ObjectRef<engine::ui::ScrollView> scroll;
    Direction direction = Direction::Up;
    // Normalised scroll per second.
    float speed = 1;
    bool move = false;

    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnPointerUp(engine::ui::PointerData& data) override;
    void OnDisabled() override { move = false; }
    void OnFrame() override;
    // One frame's scroll over `dt` seconds (what OnFrame does with the frame's time).
    void Step(float dt);
};

// Arrows that show when a scroll view has more content beyond an edge: the top and bottom pair
// from the content's vertical position (switching the view's vertical scrolling off while neither
// shows), the left and right pair from its horizontal one (both hidden when the content fits).
// Updated on every scroll and every size change of the own rectangle. Main thread.
class ScrollBarPointers : public engine::core::Component, public engine::ui::RectResizeReceiver {
public:
    engine::core::ObjectRef<engine::core::SceneObject> topPointer;
    engine::core::ObjectRef<engine::core::SceneObject> bottomPointer;
    engine::core::ObjectRef<engine::core::SceneObject> leftPointer;
    engine::core::ObjectRef<engine::core::SceneObject> rightPointer;
    // The scroll view on the same object, found on creation.
    engine::core::ObjectRef<engine::ui::ScrollView> scroll;

    void OnCreated() override;
    void OnRectResized() override { UpdatePointers(); }
    void UpdatePointers();

private:
    engine::core::Subscription scrolled_;
};

// A graphic that maps `texture` onto a disc in polar coordinates: u runs around the disc
// clockwise from the top over `Slices` spokes, v from the centre outwards over `Panes` rings.
class RadialScrollFx : public engine::ui::UiGraphic {
public:
    static constexpr int Slices = 40;
    static constexpr int Panes = 8;

    const engine::render::Texture* texture = nullptr;

    void BuildMesh(engine::ui::UiMeshBuilder& mesh) override;
    const engine::render::Texture& DrawnTexture() const override;
};

}  // namespace tamrows::client
