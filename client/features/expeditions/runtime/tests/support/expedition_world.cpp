#include "client/features/expeditions/runtime/tests/support/expedition_world.h"

#include "client/features/expeditions/behaviours/expedition_wait_for_condition.h"
#include "client/features/expeditions/runtime/expedition_client_types.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/auto_screens.h"
#include "client/screens/home/common/home_services.h"
#include "client/world/world_services.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {

ExpeditionWorld::ExpeditionWorld() {
    InstallExpeditionServices();
    PlayLocally();
}

ExpeditionWorld::~ExpeditionWorld() {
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
    if (init) system->Init();
    return *system;
}

void ExpeditionWorld::PlayAll(int frames) {
    while (!sender->pending.empty()) {
        PlayNext();
        expedition.NotifyChanges();
    }
    Frames(frames);
}

}  // namespace tamrows::client::testing
