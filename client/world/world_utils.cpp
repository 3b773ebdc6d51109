#include "client/world/world_utils.h"

#include <algorithm>

#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

engine::math::Quaternion WorldUtils::RotationUp() { return engine::math::Quaternion::FromEuler(90, 0, 0); }

const engine::math::Matrix4x4& WorldUtils::MatrixRotationUp() {
    static const engine::math::Matrix4x4 matrix = engine::math::Matrix4x4::Compose({}, RotationUp(), {1, 1, 1});
    return matrix;
}

engine::math::Quaternion WorldUtils::RotationFacingCamera() { return engine::math::Quaternion::FromEuler(30, 0, 0); }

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
