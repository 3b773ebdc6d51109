/*
 * Turns an expedition node pair into on and off calls of a scene component. SceneLoaded
 * subscribes, each later notification runs Refresh, and Refresh calls the subclass's ChangeState
 * only when the result differs from the last one applied. OnDestroying unsubscribes first and then
 * undoes a state still applied.
 */
#include "client/world/scenery/game_scene_conditional.h"

#include "client/world/scenery/detail/node_pair_condition.h"
#include "client/world/scenery/scene_preset_manager.h"
#include "client/world/game_scene.h"
#include "client/world/world_services.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

void GameSceneConditional::SceneLoaded(GameScene& scene) {
    scene_ = &scene;
    // The module calls a new listener once at once: not a change, so the state waits for one.
    subscribing_ = true;
    changed_ = modules::Expedition::Changed([this] { Refresh(); }, "GameSceneConditional");
    subscribing_ = false;
}

void GameSceneConditional::Refresh() {
    if (subscribing_) return;
    bool canChange = false;
    const bool holds = detail::TestNodePair(activateWith.get(), deactivateAfter.get(), canChange);
    if (holds == started_) return;
    // Stored before ChangeState, so a Refresh reached from inside it sees the new state and does
    // not apply it twice.
    started_ = holds;
    ChangeState(holds);
}

void GameSceneConditional::OnDestroying() {
    changed_ = korv::Subscription();
    if (started_) {
        started_ = false;
        ChangeState(false);
    }
}

void ConditionalActivation::SceneLoaded(GameScene& scene) {
    // Refresh calls nothing while the pair has not held yet, so without this loop the objects
    // would keep their authored state until then.
    for (const auto& ref : objects) {
        if (engine::core::SceneObject* object = ref.Get()) object->SetActive(false);
    }
    GameSceneConditional::SceneLoaded(scene);
}

void ConditionalActivation::ChangeState(bool active) {
    for (const auto& ref : objects) {
        if (engine::core::SceneObject* object = ref.Get()) object->SetActive(active);
    }
}

void ConditionalCloting::ChangeState(bool active) {
    const GameScene* current = scene();
    if ((current != nullptr && current->closing()) || !includePlayer || !WorldServices::Current().avatarExists()) return;
    WorldServices::Current().avatarExtraClothing(clothing, active);
}

void ConditionalWeather::ChangeState(bool active) {
    if (ScenePresetManager* manager = ScenePresetManager::Instance()) manager->SetTempPreset(active ? weather : nullptr);
}

}  // namespace tamrows::client
