#pragma once

#include <memory>

#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_lock_scope.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/runtime/profile.h"

namespace tamrows::client::clothing_detail {

// The flows' screen lock (client/gui/core/screen_lock_scope.h).
using client::ScreenLockScope;

// The current profile's Roleplaying module, or null without a profile.
inline const modules::Roleplaying* PlayerClothes() {
    return korv::Profile::current() != nullptr ? &modules::Roleplaying::InstanceReadonly() : nullptr;
}

// Shows or hides an authored part; nothing when it is not there.
inline void SetActive(const engine::core::ObjectRef<engine::core::SceneObject>& part, bool value) {
    if (engine::core::SceneObject* object = part.Get()) object->SetActive(value);
}

}  // namespace tamrows::client::clothing_detail
