/*
 * Resolves a requested object's cloud cell to a grid position and checks the object against the
 * player's progress in its scene.
 */
#include "shared/configs/live/expeditions/scene_object_token.h"

#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::configs {

Vector2Int SceneObjectToken::Position() const {
    if (!scene) return Vector2Int{};
    return scene->clouds().CloudIdToCloudPos(static_cast<std::int32_t>(group));
}

void SceneObjectToken::CheckAccessible() const {
    const IScenesFacts* facts = IScenesFacts::Current();
    const SceneProgress* progress = facts && scene ? facts->GetSceneProgress(*scene) : nullptr;
    // Missing facts, scene or progress fail with the same error as an inaccessible object, and the
    // null test must come first.
    if (!progress || !progress->CanAccessObject(objectWithGroup())) throw korv::AssertionException("Object is not accessible");
}

}  // namespace tamrows::configs
