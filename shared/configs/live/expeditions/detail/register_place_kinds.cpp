#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/live/expeditions/condition_nodes.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/minigame_data.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/shared_localization_utils.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

// Quest, condition and scene kinds.
void RegisterExpeditionPlaceKinds(korv::ConfigTypes& configs) {
    configs.Type<QuestStartMode>("QuestStartMode", "tamrows::configs::QuestStartMode");
    configs.Type<QuestFlags>("QuestFlags", "tamrows::configs::QuestFlags");
    configs.Type<ENodeQuestLike>("ENodeQuestLike", "tamrows::configs::ENodeQuestLike").Abstract();
    configs.Type<ENodeQuest>("ENodeQuest", "tamrows::configs::ENodeQuest");
    configs.Type<ENodeUpgradeBuilding>("ENodeUpgradeBuilding", "tamrows::configs::ENodeUpgradeBuilding");
    configs.Type<ENodeTaskAction>("ENodeTaskAction", "tamrows::configs::ENodeTaskAction");
    configs.Type<ENodeTaskAction::PerExerciseData>("PerExerciseData", "tamrows::configs::ENodeTaskAction::PerExerciseData")
        .NestedIn<ENodeTaskAction>();
    configs.Type<ENodeTutorial>("ENodeTutorial", "tamrows::configs::ENodeTutorial");

    configs.Type<ENodePrerequisite>("ENodePrerequisite", "tamrows::configs::ENodePrerequisite");
    configs.Type<ENodeTimedPrerequisite>("ENodeTimedPrerequisite", "tamrows::configs::ENodeTimedPrerequisite");
    configs.Type<ENodeReachMilestones>("ENodeReachMilestones", "tamrows::configs::ENodeReachMilestones");
    configs.Type<ENodePlaceBuilding>("ENodePlaceBuilding", "tamrows::configs::ENodePlaceBuilding");
    configs.Type<ENodeVisitScene>("ENodeVisitScene", "tamrows::configs::ENodeVisitScene");

    configs.Type<ENodeUncoverObject>("ENodeUncoverObject", "tamrows::configs::ENodeUncoverObject");
    configs.Type<ENodeSceneAccess>("ENodeSceneAccess", "tamrows::configs::ENodeSceneAccess");
}

// The expedition-bound events and the stand-alone mini-games.
void RegisterExpeditionEventsAndMinigames(korv::TypeRegistrar& registrar, korv::ConfigTypes& configs) {
    configs.Type<ExpeditionGameEventData>("ExpeditionGameEventData", "tamrows::configs::ExpeditionGameEventData")
        .Abstract();
    configs.Type<TimepressingExpeditionEventData>("TimepressingExpeditionEventData",
                                                  "tamrows::configs::TimepressingExpeditionEventData");
    configs
        .Type<TimepressingExpeditionEventData::ParallelStartSegment>(
            "ParallelStartSegment", "tamrows::configs::TimepressingExpeditionEventData::ParallelStartSegment")
        .NestedIn<TimepressingExpeditionEventData>();
    configs.Type<Dependency<TimepressingExpeditionEventData::ParallelStartSegment>>(
        "Dependency<TimepressingExpeditionEventData.ParallelStartSegment>",
        "tamrows::Dependency<tamrows::configs::TimepressingExpeditionEventData::ParallelStartSegment>");
    configs.Type<UpgradeDecorEventData>("UpgradeDecorEventData", "tamrows::configs::UpgradeDecorEventData");
    configs.Type<UpgradeDecorEventData::Actions>("Actions", "tamrows::configs::UpgradeDecorEventData::Actions")
        .NestedIn<UpgradeDecorEventData>();
    configs.Type<UpgradeDecorEventData::StateInfo>("StateInfo", "tamrows::configs::UpgradeDecorEventData::StateInfo")
        .NestedIn<UpgradeDecorEventData>();
    configs
        .Type<UpgradeDecorEventData::StateDecorInfo>("StateDecorInfo",
                                                     "tamrows::configs::UpgradeDecorEventData::StateDecorInfo")
        .NestedIn<UpgradeDecorEventData>();

    configs.Type<MinigameVariant>("MinigameVariant", "tamrows::configs::MinigameVariant");
    configs
        .Type<GameItemContainer<MinigameVariant>>("GameItemContainer<MinigameVariant>",
                                                  "tamrows::configs::GameItemContainer<tamrows::configs::MinigameVariant>")
        .Abstract();
    configs.Type<MinigameData>("MinigameData", "tamrows::configs::MinigameData");

    registrar.Type<SharedLocalizationUtils>("SharedLocalizationUtils", "tamrows::configs::SharedLocalizationUtils")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&SharedLocalizationUtils::KeyClass));
}

}  // namespace tamrows::configs::detail
