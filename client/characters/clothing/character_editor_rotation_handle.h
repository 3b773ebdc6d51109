#pragma once

#include <boost/describe/class.hpp>

#include "client/widgets/ui_blueprint_view.h"
#include "engine/content/persistent_event.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"

namespace tamrows::client {

// A drag handle over the avatar editor's preview: a horizontal drag turns the preview by `speed`
// degrees per pointer unit (rightwards turns it negatively); after the drag the preview swings
// back to `defaultRotation`, standing there half a second after the release. A click runs
// `callback`. Main thread.
class CharacterEditorRotationHandle : public engine::core::Component,
                                      public engine::ui::PointerDownReceiver,
                                      public engine::ui::PointerClickReceiver,
                                      public engine::ui::DragReceiver,
                                      public engine::ui::EndDragReceiver {
public:
    // The return movement lasts this long; then the preview stands at defaultRotation.
    static constexpr float kReturnSeconds = 0.5f;

    // The view it turns; when none is set on enabling, the first UIBlueprintView (inactive ones
    // too) under the nearest screen above the handle.
    engine::core::ObjectRef<UIBlueprintView> target;
    float speed = 0.8f;
    // Run on a click.
    engine::content::PersistentEvent callback;
    float defaultRotation = -20;

    // The preview's turn in degrees.
    float rotation() const { return rotation_; }
    // Stores the turn and turns the target to (0, value + 180, 0) degrees.
    void SetRotation(float value);
    // Whether the return movement runs.
    bool returning() const { return returning_; }

    // Finds the target when none is set and stands at defaultRotation.
    void OnEnabled() override;
    // Stops the return movement.
    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnPointerClick(engine::ui::PointerData& data) override;
    // Turns by the pointer's horizontal movement times speed, negatively.
    void OnDrag(engine::ui::PointerData& data) override;
    // Starts the return movement.
    void OnEndDrag(engine::ui::PointerData& data) override;
    // One step of the return movement with the frame's length.
    void OnFrame() override;
    // The return movement's step for `frameSeconds`: towards defaultRotation along the shorter way
    // by min(1, 10 × frameSeconds) of the rest; at its end (kReturnSeconds) exactly there.
    void StepReturn(float frameSeconds);

    CharacterEditorRotationHandle() = default;
    CharacterEditorRotationHandle(const CharacterEditorRotationHandle& other)
        : Component(other), target(other.target), speed(other.speed), callback(other.callback), defaultRotation(other.defaultRotation) {}

    BOOST_DESCRIBE_CLASS(CharacterEditorRotationHandle, (), (target, speed, defaultRotation), (), ())

private:
    float rotation_ = 0;
    bool returning_ = false;
    float returnElapsed_ = 0;
};

}  // namespace tamrows::client
