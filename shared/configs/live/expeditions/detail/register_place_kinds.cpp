/*
 * Enters the quest, condition and scene node kinds in the config type table and, in a second
 * function, the expedition-bound events and the stand-alone mini-games. The functions are
 * independent, so a caller needs both to cover everything here. The second also takes a general
 * type registrar, which it uses for one helper type that is entered outside the config table. The
 * macro lines at the end cover the types entered through the config table, including the template
 * instances, and leave that helper out.
 */
#include "shared/configs/live/expeditions/detail/expedition_registration_parts.h"

#include "shared/configs/live/expeditions/condition_nodes.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/minigame_data.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/shared_localization_utils.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// Quest, condition and scene kinds.
void RegisterExpeditionPlaceKinds(korv::ConfigTypes& configs) {
    // The two quest value types and the abstract quest base come before the quest kinds.
    configs.Type<QuestStartMode>("QuestStartMode");
    configs.Type<QuestFlags>("QuestFlags");
    // Only this entry in the function is marked abstract; the kinds below it are concrete.
    configs.Type<ENodeQuestLike>("ENodeQuestLike").Abstract();
    configs.Type<ENodeQuest>("ENodeQuest");
    configs.Type<ENodeUpgradeBuilding>("ENodeUpgradeBuilding");
    configs.Type<ENodeTaskAction>("ENodeTaskAction");
    // The per-exercise data is declared inside the task action, so it needs the owner link as well
    // as the full name.
    configs.Type<ENodeTaskAction::PerExerciseData>("PerExerciseData", "tamrows::configs::ENodeTaskAction::PerExerciseData")
        .NestedIn<ENodeTaskAction>();
    configs.Type<ENodeTutorial>("ENodeTutorial");

    configs.Type<ENodePrerequisite>("ENodePrerequisite");
    // A separate kind with its own entry: entering ENodePrerequisite does not cover its timed
    // counterpart.
    configs.Type<ENodeTimedPrerequisite>("ENodeTimedPrerequisite");
    configs.Type<ENodeReachMilestones>("ENodeReachMilestones");
    configs.Type<ENodePlaceBuilding>("ENodePlaceBuilding");
    configs.Type<ENodeVisitScene>("ENodeVisitScene");

    configs.Type<ENodeUncoverObject>("ENodeUncoverObject");
    configs.Type<ENodeSceneAccess>("ENodeSceneAccess");
}

// The expedition-bound events and the stand-alone mini-games.
void RegisterExpeditionEventsAndMinigames(korv::TypeRegistrar& registrar, korv::ConfigTypes& configs) {
    // The abstract event base is entered before the two concrete event types below, each of which
    // brings its own nested types.
    configs.Type<ExpeditionGameEventData>("ExpeditionGameEventData")
        .Abstract();
    configs.Type<TimepressingExpeditionEventData>("TimepressingExpeditionEventData");
    // The segment is entered by itself here and once more as the argument of Dependency below.
    // These are two different C++ types, so neither entry stands in for the other.
    configs
        .Type<TimepressingExpeditionEventData::ParallelStartSegment>(
            "ParallelStartSegment", "tamrows::configs::TimepressingExpeditionEventData::ParallelStartSegment")
        .NestedIn<TimepressingExpeditionEventData>();
    // The two names are written differently: the short one joins owner and segment with a dot, the
    // full one with a double colon. Dependency itself lives in tamrows, not tamrows::configs, and
    // is not nested in the event, so it has no owner link.
    configs.Type<Dependency<TimepressingExpeditionEventData::ParallelStartSegment>>(
        "Dependency<TimepressingExpeditionEventData.ParallelStartSegment>",
        "tamrows::Dependency<tamrows::configs::TimepressingExpeditionEventData::ParallelStartSegment>");
    configs.Type<UpgradeDecorEventData>("UpgradeDecorEventData");
    configs.Type<UpgradeDecorEventData::Actions>("Actions", "tamrows::configs::UpgradeDecorEventData::Actions")
        .NestedIn<UpgradeDecorEventData>();
    // StateInfo and StateDecorInfo are siblings: both name the event as their owner, and neither
    // is nested in the other.
    configs.Type<UpgradeDecorEventData::StateInfo>("StateInfo", "tamrows::configs::UpgradeDecorEventData::StateInfo")
        .NestedIn<UpgradeDecorEventData>();
    configs
        .Type<UpgradeDecorEventData::StateDecorInfo>("StateDecorInfo",
                                                     "tamrows::configs::UpgradeDecorEventData::StateDecorInfo")
        .NestedIn<UpgradeDecorEventData>();

    configs.Type<MinigameVariant>("MinigameVariant");
    // The container follows the same pattern as GameItemContainer<ExpeditionNode>: one entry for
    // this argument, marked abstract, with the argument's namespaces only in the full name.
    configs
        .Type<GameItemContainer<MinigameVariant>>("GameItemContainer<MinigameVariant>",
                                                  "tamrows::configs::GameItemContainer<tamrows::configs::MinigameVariant>")
        .Abstract();
    configs.Type<MinigameData>("MinigameData");

    // This goes through registrar, not configs, so it gets no config type instance below. It
    // passes a full name although it is not nested, and hands over the address of KeyClass for its
    // static localization keys, as ENodeNeedResources does.
    registrar.Type<SharedLocalizationUtils>("SharedLocalizationUtils", "tamrows::configs::SharedLocalizationUtils")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&SharedLocalizationUtils::KeyClass));
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<tamrows::configs::TimepressingExpeditionEventData::ParallelStartSegment>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodePlaceBuilding)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodePrerequisite)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeQuest)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeQuestLike)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeReachMilestones)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeSceneAccess)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeTaskAction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeTaskAction::PerExerciseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeTimedPrerequisite)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeTutorial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeUncoverObject)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeUpgradeBuilding)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ENodeVisitScene)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ExpeditionGameEventData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::MinigameVariant>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MinigameData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MinigameVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::QuestFlags)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::QuestStartMode)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TimepressingExpeditionEventData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TimepressingExpeditionEventData::ParallelStartSegment)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpgradeDecorEventData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpgradeDecorEventData::Actions)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpgradeDecorEventData::StateDecorInfo)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::UpgradeDecorEventData::StateInfo)
