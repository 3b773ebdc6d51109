/*
 * Decides whether a component may take an event, and words the log context for a receiver that
 * throws.
 */
#include "engine/ui/pointer_data.h"

namespace engine::ui {

using core::ObjectRef;
using core::SceneObject;

bool CanReceive(const core::Component& component) {
    if (!component.ActiveAndEnabled() || component.IsMarkedForDestroy()) return false;
    for (const SceneObject* o = &component.Owner(); o != nullptr; o = o->Parent()) {
        if (o->IsMarkedForDestroy()) return false;
    }
    return true;
}

std::string ReceiverContext(const ObjectRef<SceneObject>& object) {
    // Resolved only when the text is needed, as the receiver may have destroyed its object by
    // then.
    const SceneObject* o = object.Get();
    return "[PointerEvents] receiver on " + (o != nullptr ? o->Path() : std::string("a destroyed object"));
}

}  // namespace engine::ui
