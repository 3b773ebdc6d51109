#pragma once

#include <type_traits>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// Shows or hides a part of a layout: a scene object, or the object a component sits on. An unset
// part (one the layout leaves out) is skipped, so optional parts need no checks at the call.
inline void ShowPart(engine::core::SceneObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

inline void ShowPart(engine::core::Component* part, bool shown) {
    if (part != nullptr) part->Owner().SetActive(shown);
}

template <class T>
void ShowPart(const engine::core::ObjectRef<T>& part, bool shown) {
    if constexpr (std::is_base_of_v<engine::core::SceneObject, T>) {
        ShowPart(static_cast<engine::core::SceneObject*>(part.Get()), shown);
    } else {
        ShowPart(static_cast<engine::core::Component*>(part.Get()), shown);
    }
}

}  // namespace tamrows::client
