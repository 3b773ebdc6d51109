#pragma once

#include <type_traits>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client::screens_detail {

// Shows or hides a layout part: a scene object, or a component's object; nothing when unset.
inline void SetShown(engine::core::SceneObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}
template <class T>
void SetShown(const engine::core::ObjectRef<T>& part, bool shown) {
    if constexpr (std::is_base_of_v<engine::core::SceneObject, T>) {
        SetShown(part.Get(), shown);
    } else {
        SetShown(part.Get() != nullptr ? &part.Get()->Owner() : nullptr, shown);
    }
}

}  // namespace tamrows::client::screens_detail
