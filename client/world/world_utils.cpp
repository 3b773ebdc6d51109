#include "client/visuals/math/world_utils.h"

#include <algorithm>

#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

// The view geometry is defined with the declaration (client/visuals/math/world_utils.cpp); the
// accessibility question reads the world controller and the scenes module, so it is defined here.
bool WorldUtils::ObjectPotentiallyAccessible(const configs::SceneData* scene, SceneId id) {
    if (WorldController* world = WorldController::Instance()) {
        if (GameScene* current = world->currentScene()) {
            if (EntityController* entity = current->GetEntity(scene, id)) return entity->spawned();
        }
    }
    if (scene == nullptr || korv::Profile::current() == nullptr) return false;
    const configs::SceneProgress* progress = modules::Scenes::InstanceReadonly().FindProgress(scene);
    if (progress == nullptr) return false;
    const auto& clouds = scene->clouds().clouds;
    for (std::size_t c = 0; c < clouds.size(); ++c) {
        if (!progress->groups[static_cast<CloudId>(c)] || !clouds[c].playable()) continue;
        if (std::find(clouds[c].objects.begin(), clouds[c].objects.end(), id) != clouds[c].objects.end()) return true;
    }
    return false;
}

}  // namespace tamrows::client
