#pragma once

#include <memory>
#include <exception>
#include <type_traits>

#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/kernel/lock_instance.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client::stations_detail {

// The flows' screen lock (client/gui/core/screen_lock_scope.h).
using client::ScreenLockScope;

// The current profile's module T; null without a profile or without that module.
template <class T>
T* ModuleOrNull() {
    try {
        if (korv::Profile::current() == nullptr) return nullptr;
        return &korv::Module<T>::Instance();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Fills a list of the layout; nothing when the layout gives it no element template.
template <class TList, class TRange>
void ShowList(TList& list, const TRange& items) {
    if (list.GetBlueprint() != nullptr) list.SetData(items);
}

// Whether the object behind a reference is shown (false when it is not set).
template <class TRef>
bool IsShown(const TRef& ref) {
    if (auto* target = ref.Get()) {
        if constexpr (std::is_base_of_v<engine::core::SceneObject, std::remove_pointer_t<decltype(target)>>) {
            return target->ActiveSelf();
        } else {
            return target->Owner().ActiveSelf();
        }
    }
    return false;
}

// Draws `sprite` over an image in place of its own sprite (none puts its own back).
inline void SetOverride(const engine::core::ObjectRef<engine::ui::SpriteImage>& image, const engine::render::Sprite* sprite) {
    if (engine::ui::SpriteImage* target = image.Get()) {
        target->overrideSprite = sprite;
        target->MarkMeshDirty();
    }
}

}  // namespace tamrows::client::stations_detail
