/*
 * Sets up and clears the services and hooks that expedition tests run on, starts the expedition
 * system over given configs, places an entity that can be tapped and answers pending requests.
 * Much of this state is static, so one world has to end before the next is built.
 */
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"

#include "client/features/expeditions/behaviours/expedition_wait_for_condition.h"
#include "client/features/expeditions/runtime/expedition_client_types.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/auto_screens.h"
#include "client/screens/home/common/home_services.h"
#include "client/world/world_services.h"
#include "client/world_objects/world_object_services.h"
#include "engine/physics/shapes.h"

namespace tamrows::client::testing {

ExpeditionWorld::ExpeditionWorld() {
    InstallExpeditionServices();
    PlayLocally();
}

ExpeditionWorld::~ExpeditionWorld() {
    // Disposed before the services and hooks are reset, so they are still there while it shuts
    // down. It is null when Start was never called.
    if (system != nullptr) system->Dispose();
    AutoScreens::ShowLaterQueue.clear();
    ExpeditionServices::Reset();
    ExpeditionBehaviour::runtime() = ExpeditionBehaviour::Runtime();
    HomeServices::Reset();
    WorldObjectServices::Reset();
    ConditionHintBuilders::Reset();
    QuestTutorials::switchScene = nullptr;
    QuestTutorials::goToSceneText = nullptr;
    QuestTutorials::getTutorial = nullptr;
}

ExpeditionSystem& ExpeditionWorld::Start(std::vector<std::shared_ptr<configs::ExpeditionData>> expeditions, bool init) {
    std::vector<std::shared_ptr<korv::GameItemBase>> items{entities.world.home, entities.world.lagoon};
    for (const auto& expedition : expeditions) items.push_back(expedition);
    entities.world.configs->Reload(items);
    system = std::static_pointer_cast<ExpeditionSystem>(ExpeditionSystem::CreateSystem());
    // With init false the caller gets a system that is created but not initialised, and can
    // prepare more before calling Init.
    if (init) system->Init();
    return *system;
}

EntityController& ExpeditionWorld::CentreEntity(const char* name, const std::function<void(EntityController&)>& before) {
    EntityController& entity = entities.Entity(name, SceneId{3});
    entity.radius = 1;
    entity.Owner().localPosition = AlongRay({960, 540}, 100);
    entity.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
    // The callback runs before the entity is attached and active, so components it adds are there
    // from the start.
    if (before) before(entity);
    entities.Attach(entity);
    entity.Owner().SetActive(true);
    Frames(2);
    return entity;
}

void ExpeditionWorld::PlayAll(int frames) {
    // The queue is tested again after each answer, so requests that an answer sets off are played
    // too; the loop ends once no more follow.
    while (!sender->pending.empty()) {
        PlayNext();
        expedition.NotifyChanges();
    }
    Frames(frames);
}

}  // namespace tamrows::client::testing
