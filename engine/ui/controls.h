#pragma once

#include <boost/describe/class.hpp>

#include "engine/content/persistent_event.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"

namespace engine::ui {

// The base of the controls the player works: `interactable` off, or a group above that is not
// interactable, makes the control refuse input. Its events still reach it and the other
// receivers of its object; the control itself ignores them. It takes the pointer's press (so a
// press on it is its own, not that of a receiver above), and its release. Main thread.
class SelectableControl : public core::Component, public PointerDownReceiver, public PointerUpReceiver {
public:
    bool interactable = true;
    // Whether it takes input now: interactable, active and enabled, and every enabled group on
    // its object and above interactable.
    bool IsInteractable() const;
    void OnPointerDown(PointerData&) override {}
    void OnPointerUp(PointerData&) override {}
};
BOOST_DESCRIBE_STRUCT(SelectableControl, (), (interactable))

// A control that runs `onClick` for a left-button click while it takes input.
class Button : public SelectableControl, public PointerClickReceiver {
public:
    content::PersistentEvent onClick;
    void OnPointerClick(PointerData& data) override;
};
// Its click listeners are added by the code that owns it.
BOOST_DESCRIBE_STRUCT(Button, (SelectableControl), ())

}  // namespace engine::ui
