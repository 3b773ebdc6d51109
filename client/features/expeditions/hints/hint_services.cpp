#include "client/features/expeditions/hints/hint_services.h"

#include "client/features/expeditions/hints/expedition_node_extensions.h"
#include "client/features/expeditions/hints/hint_scene_switch.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/quest_tutorial_keys.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/expedition_need_resources.h"
#include "client/screens/home/common/home_services.h"
#include "client/world_objects/home/power_station_entity_behaviour.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

void InstallHintServices() {
    QuestTutorials::switchScene = [](std::shared_ptr<TutorialHint> hint, bool warn) {
        AwaitableExtensions::Eat(SwitchToHintScene(std::move(hint), warn));
    };
    QuestTutorials::goToSceneText = &QuestGuidance::GetGoToSceneText;
    UserGlobal::DescriptionKeys() = {&QuestTutorialKeys::CurrencyDescription, &QuestTutorialKeys::EnergyDescription};

    HomeServices& home = HomeServices::Current();
    home.nodeTutorial = [](const configs::ExpeditionNode& node) { return ExpeditionNodeExtensions::GetTutorial(&node); };
    home.showHintOnButton = [](engine::ui::UiRect* target, const std::shared_ptr<TutorialHint>& hint,
                               const std::shared_ptr<ExpeditionBehaviour>& behaviour, QuestTutorialContext context) {
        const auto* resources = dynamic_cast<const ExpeditionNeedResources*>(behaviour.get());
        AwaitableExtensions::Eat(QuestGuidance::ShowHintOnButton(target, resources, hint, context));
    };
    home.showHintOrMessageBox = &QuestGuidance::ShowHintOrMessageBox;
    home.powerStationHint = [] {
        QuestGuidance::ShowHintOrMessageBox(std::make_shared<TutorialHintHomeSceneObject<PowerStationEntityBehaviour>>(), true);
    };
}

}  // namespace tamrows::client
