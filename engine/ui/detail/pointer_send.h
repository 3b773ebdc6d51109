/*
 * Turns an event method's member pointer into the callable that Deliver and Dispatch take, so a
 * caller names only the receiver type, the object, the data and the method to run.
 */
#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"

namespace engine::ui::detail {

// Calls the receiver's member with the event.
template <class R, class Data>
bool Send(core::SceneObject* object, Data& data, void (R::*member)(Data&)) {
    return Deliver<R>(object, data, [member](R& receiver, Data& d) { (receiver.*member)(d); });
}
template <class R>
core::SceneObject* SendUp(core::SceneObject* target, PointerData& data, void (R::*member)(PointerData&)) {
    return Dispatch<R>(target, data, [member](R& receiver, PointerData& d) { (receiver.*member)(d); });
}

}  // namespace engine::ui::detail
