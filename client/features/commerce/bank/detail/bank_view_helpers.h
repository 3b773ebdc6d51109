#pragma once

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client::bank_detail {

// Shows or hides the object; nothing for a missing one.
inline void SetShown(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool shown) {
    if (engine::core::SceneObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace tamrows::client::bank_detail
