#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/ingame_action_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::configs {

// Where the client lets a quest start.
enum class QuestStartMode : std::int32_t { ThisExpeditionScenes = 0, AnyScene = 1, HomeScene = 2 };
BOOST_DESCRIBE_ENUM(QuestStartMode, ThisExpeditionScenes, AnyScene, HomeScene)

// Flags of the client's quest presentation.
enum class QuestFlags : std::int32_t { None = 0, SkipGhostPath = 1, SkipTooltips = 2, AdvertiseReward = 8 };
BOOST_DESCRIBE_ENUM(QuestFlags, None, SkipGhostPath, SkipTooltips, AdvertiseReward)

// A node made of exercises (sub-nodes of the same expedition) with common rewards.
class ENodeQuestLike : public ExpeditionNode {
public:
    std::vector<std::shared_ptr<ExpeditionNode>> exercises;
    std::vector<ItemStack> rewards;

    const Exercises& GetExercises() const override { return exerciseSlot; }
    // Every exercise is completed; true without exercises.
    bool AllExercisesCompleted() const;
    void Init() override;

    BOOST_DESCRIBE_CLASS(ENodeQuestLike, (ExpeditionNode), (exercises, rewards), (), ())

private:
    // `exercises` as the exercise array, filled at Init.
    Exercises exerciseSlot;
};

// The ordinary quest, with cutscenes and an optional tutorial at its start and end.
class ENodeQuest : public ENodeQuestLike, public IExpeditionItemProducer {
public:
    Cutscene startCutscene;
    // Run when the quest starts.
    std::shared_ptr<TutorialScenarioRef> startTutorial;
    Cutscene completeCutscene;
    QuestStartMode startMode = QuestStartMode::ThisExpeditionScenes;
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }
    // The whole presentation flag set.
    QuestFlags noResultScreen = QuestFlags::None;

    EditorColor editorColor() const override { return EditorColor::Yellow; }
    std::shared_ptr<SceneData> targetScene() const override { return nullptr; }
    // The icon of the first exercise; none without exercises.
    std::shared_ptr<Icon> defaultIcon() const override;
    // Refuses with "Exercises not completed" until every exercise is; sends
    // "expedition_quests_complete" when this is the expedition's last open quest; awards rewards
    // (source Quest).
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    std::optional<std::string> validate() const override;

    BOOST_DESCRIBE_CLASS(ENodeQuest, (ENodeQuestLike),
                         (startCutscene, startTutorial, completeCutscene, startMode, item, noResultScreen), (), ())
};

// A quest that also costs resources and upgrades a scene building.
class ENodeUpgradeBuilding : public ENodeQuestLike {
public:
    // Paid at completion.
    std::vector<ItemStack> resources;
    SceneIdRef sceneRef;
    korv::localization::Lkey<> entityName;
    // The level the building shows after the upgrade.
    std::int32_t level = 2;

    EditorColor editorColor() const override { return EditorColor::Blue; }
    // Refuses with "Exercises not completed" until every exercise is; then one transaction (source
    // UpgradeBuilding) spends resources and awards rewards.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    std::optional<std::string> validate() const override;
    std::optional<std::string> defaultDisplayName() const override {
        return "Улучшить до уровня " + std::to_string(level);
    }

    BOOST_DESCRIBE_CLASS(ENodeUpgradeBuilding, (ENodeQuestLike), (resources, sceneRef, entityName, level), (), ())
};

// A timed set of tasks whose rewards are collected task by task, with a final reward for all; p is
// the bit set of collected tasks, t the deadline.
class ENodeTaskAction : public ExpeditionNode {
public:
    // The reward of one task.
    class PerExerciseData {
    public:
        std::vector<ItemStack> list;

        BOOST_DESCRIBE_CLASS(PerExerciseData, (), (list), (), ())
    };

    korv::localization::Lkey<> description;
    // At most 31 tasks.
    std::vector<std::shared_ptr<ExpeditionNode>> exercises;
    // Final reward once every task's reward is collected.
    std::optional<std::vector<ItemStack>> rewards;
    // Time allowed from activation; zero: see fixedTime.
    korv::Duration timer;
    // Deadline used when timer is zero; null: none.
    korv::Timestamp fixedTime;
    // Reward per task index (the last entry serves higher indices).
    std::optional<std::vector<PerExerciseData>> taskRewards;

    EditorColor editorColor() const override { return EditorColor::Red; }
    const Exercises& GetExercises() const override { return exerciseSlot; }
    void Init() override;
    // t = now + timer when timer is set, else fixedTime.
    void Activate(ExpeditionNodeProgress& progress) const override;
    // The request's p: -3 completes once t has passed; -2 collects every completed task not yet
    // collected and takes the final reward once all are; -1 takes the final reward ("Not all
    // subtasks completed" before); a task index collects that task ("Rewards already collected",
    // "Task not completed").
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // Sets the task's bit and awards its taskRewards entry (clamped; source ExpeditionTaskAction,
    // item the task's node).
    void DoCompleteTask(std::int32_t task, ExpeditionNodeProgress& progress) const;

    BOOST_DESCRIBE_CLASS(ENodeTaskAction, (ExpeditionNode),
                         (description, exercises, rewards, timer, fixedTime, taskRewards), (), ())

private:
    Exercises exerciseSlot;
    // The bits of the tasks (their count taken modulo 32).
    std::uint32_t TaskMask() const;
    // completed, and rewards awarded (source ExpeditionTaskAction).
    void Finish(bool& completed) const;
};

// Stands for a tutorial scenario and may carry a hidden reward.
class ENodeTutorial : public ExpeditionNode {
public:
    std::shared_ptr<TutorialScenarioRef> tutorial;
    std::shared_ptr<SceneData> scene;
    std::shared_ptr<ENodeQuest> activeQuest;
    std::shared_ptr<ExpeditionNode> activeNode;
    // The client skips the tutorial.
    bool disabled = false;
    // Awarded at completion.
    ItemStack hiddenReward;

    // Awards hiddenReward when set (source Tutorial, no item).
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    std::shared_ptr<ExpeditionNode> virtualDependency() const override {
        if (activeNode) return activeNode;
        return activeQuest;
    }
    // "Туториал: " + the scenario's name; none without a scenario.
    std::optional<std::string> defaultDisplayName() const override;

    BOOST_DESCRIBE_CLASS(ENodeTutorial, (ExpeditionNode),
                         (tutorial, scene, activeQuest, activeNode, disabled, hiddenReward), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeQuest)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeQuestLike)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeTaskAction)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeTaskAction::PerExerciseData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeUpgradeBuilding)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::QuestFlags)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::QuestStartMode)
