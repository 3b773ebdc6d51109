#pragma once

#include <exception>

#include "shared/runtime/profile.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::modules {
class Scenes;
}

namespace tamrows::client {
class GameScene;
}

namespace tamrows::client::detail {

// The loaded world scene, or null (no world controller or no scene).
GameScene* CurrentScene();
// The current profile's module T, read only, or null without a profile or on one that holds none.
template <class T>
const T* ModuleOrNull() {
    if (korv::Profile::current() == nullptr) return nullptr;
    try {
        return &korv::Module<T>::InstanceReadonly();
    } catch (const std::exception&) {
        return nullptr;
    }
}
// The current profile's Scenes module, or null without a profile or on one that holds none.
const modules::Scenes* ScenesModule();

}  // namespace tamrows::client::detail
