#pragma once

#include <boost/describe.hpp>

#include "client/features/tutorials/tutorial_system_step.h"
#include "client/gui/components/sprite_field.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace tamrows::client {

// The tutorial pointer: a sprite that points at a target from a direction and bobs (the arrow, or
// a mirrored hand), or a hand that drags from one object over others or moves back and forth over
// a list. It follows its target every frame, a UI element on any canvas or a world object. Its
// routines run on its own object, so hiding the object stops them. Positions are screen pixels
// (the arrow lies on the layer's overlay canvas). Angles in degrees: 0 above the target, 90 left,
// −90 right, 180 below. Main thread.
class TutorialArrow final : public engine::core::Component {
public:
    // The bounds of a target under a disabled canvas: off screen.
    static constexpr engine::math::Box InvalidBounds{{10000, 10000, 10000}, {0, 0, 0}};

    // Authored with the arrow's layout; no operation reads it.
    engine::core::ObjectRef<engine::ui::UiRect> container;
    engine::core::ObjectRef<engine::ui::SpriteImage> image;
    // The arrow and hand pictures.
    SpriteField arrow;
    SpriteField hand;
    // The next fixed pointing uses the hand picture.
    bool forceHand = false;
    // Point at the target's centre instead of at its edge.
    bool center = false;

    // Points at `target` from `angle` and bobs, once the target is active; hides itself for good
    // when the target goes.
    void SetTarget(engine::core::SceneObject* target, float angle);
    // Drags the hand from `from` over the list, one element per 1 / `speedMult` seconds, fading
    // in and out, then waits `dragTimeout` seconds and repeats.
    void SetDrag(engine::core::SceneObject* from, float angle, float speedMult, float dragTimeout,
                 const TutorialComponents& dragList);
    // Moves the hand back and forth along the list, pausing 0.2 s at each element. One element:
    // the hand rests on it; none: the hand stays hidden.
    void SetChoose(float speedMult, const TutorialComponents& chooseList);

    void SetPointerArrow();
    void SetPointerHand();
    void SetPointerFixedHand();
    // That sprite, with the pivot the sprite's own pivot gives over its rectangle.
    void SetPointer(const engine::render::Sprite* sprite);
    void SetAlpha(float alpha);

    // The screen point the arrow points at on `target` from `angle`: its tooltip position when set,
    // else the point on the ellipse in its bounds in that direction (its centre with `center`).
    engine::math::Vector2 GetPosition(engine::core::SceneObject& target, float angle) const;
    // The same edge rule on a given box, without projection.
    engine::math::Vector2 GetRectPosition(const engine::math::Box& bounds, float angle) const;
    // The world bounds of `target`, and the camera that projects them to the screen (none for an
    // overlay canvas, or for InvalidBounds).
    static engine::math::Box GetObjectBounds(engine::core::SceneObject& target, engine::view::Camera*& camera);

    engine::core::SceneObject* target() const { return target_.Get(); }
    // The image drawn: the authored one when it lies in the own tree (a copy's reference may
    // still name the blueprint's), else the first image of the own tree.
    engine::ui::SpriteImage* Image() const;

    TutorialArrow() = default;
    // A copy points at nothing and runs no routine of the original.
    TutorialArrow(const TutorialArrow& other)
        : Component(other), image(other.image), arrow(other.arrow), hand(other.hand), forceHand(other.forceHand), center(other.center) {}
    const TutorialComponents& dragList() const { return dragList_; }

private:
    void SetPicture(const engine::render::Sprite* sprite, engine::math::Vector2 pivot, engine::math::Vector3 scale);
    engine::loop::RoutineTask FixedRoutine(engine::core::ObjectRef<engine::core::SceneObject> target, float angle);
    engine::loop::RoutineTask DragRoutine(engine::core::ObjectRef<engine::core::SceneObject> from, float angle, float speedMult,
                                          float dragTimeout, std::vector<engine::core::ObjectRef<engine::core::Component>> list);
    engine::loop::RoutineTask ChooseRoutine(float speedMult, std::vector<engine::core::ObjectRef<engine::core::Component>> list);
    void Start(engine::loop::RoutineTask routine);
    void Place(engine::math::Vector2 screen);
    void Rotate(float angle);

    engine::core::ObjectRef<engine::core::SceneObject> target_;
    TutorialComponents dragList_;
    engine::loop::RoutineHandle routine_;
};
BOOST_DESCRIBE_STRUCT(TutorialArrow, (), (container, image, arrow, hand, forceHand, center))

}  // namespace tamrows::client
