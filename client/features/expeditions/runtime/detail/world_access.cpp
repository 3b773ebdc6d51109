#include "client/features/expeditions/runtime/detail/world_access.h"

#include <exception>

#include "client/world/world_controller.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client::detail {

GameScene* CurrentScene() {
    WorldController* world = WorldController::Instance();
    return world != nullptr ? world->currentScene() : nullptr;
}

const modules::Scenes* ScenesModule() {
    if (korv::Profile::current() == nullptr) return nullptr;
    try {
        return &korv::Module<modules::Scenes>::InstanceReadonly();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace tamrows::client::detail
