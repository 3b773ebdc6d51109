#pragma once

#include <memory>

#include "engine/content/detail/copy_fields.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"

namespace tamrows::client::testing {

// Adds T to `object` as a scene file adds it, so a copy's references into the copied tree point
// at the copy's own parts.
template <class T>
T& AddRead(engine::core::SceneObject& object) {
    T& component = object.AttachUnread(std::make_unique<T>(), &engine::content::detail::CopyDescribed<T>,
                                       &engine::content::detail::RemapDescribed<T>);
    object.Table().FinishRead(object, object.ActiveSelf(), {&component});
    return component;
}

}  // namespace tamrows::client::testing
