/*
 * Finds the current scene and the Scenes module afresh at every call, answering null when there is
 * none, so callers must check.
 */
#include "client/features/expeditions/runtime/detail/world_access.h"

#include "client/world/world_controller.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client::detail {

GameScene* CurrentScene() {
    WorldController* world = WorldController::Instance();
    return world != nullptr ? world->currentScene() : nullptr;
}

const modules::Scenes* ScenesModule() { return ModuleOrNull<modules::Scenes>(); }

}  // namespace tamrows::client::detail
