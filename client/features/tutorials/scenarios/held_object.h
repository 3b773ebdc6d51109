#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/localization/lkey.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

// The held object of a scenario step, or the named error that ends the tutorial as failed by error
// (never a read through a gone object).
template <class T>
T& Live(const engine::core::ObjectRef<T>& held, const char* what) {
    T* live = held.Get();
    if (live == nullptr) throw korv::InvalidOperationException(what);
    return *live;
}

// The scene object of a view or control a screen holds, or none.
template <class T>
engine::core::SceneObject* ObjectOf(const engine::core::ObjectRef<T>& view) {
    T* live = view.Get();
    if constexpr (std::is_same_v<T, engine::core::SceneObject>) {
        return live;
    } else {
        return live != nullptr ? &live->Owner() : nullptr;
    }
}

// The text of a scenario's static key, for a speech box.
inline korv::localization::LStringPtr KeyText(const korv::localization::Lkey<>& key) {
    return std::make_shared<korv::localization::Lkey<>>(key);
}

}  // namespace tamrows::client
