#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/auto_screens.h"
#include "client/screens/home/common/expedition_quest.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

// The live quest node: the ExpeditionQuest the HUD quest list, the quest views and the quest
// notifications read. It marks the quest as seen when the player first views it, announces a new
// quest (its HUD card and notification, then a ghost path towards its first exercise that has
// one) and each exercise done after the first count, offers itself as an automatic popup once
// every exercise is done, and runs the completion flow: the completion cutscene, the rewards
// flying from the quest's card, the card's removal and the interstitial ad. Made by the node
// factory for a quest node; always held by a shared pointer. Main thread.
class ExpeditionQuestBehaviour final : public ExpeditionQuest, public IShowLaterScreen {
public:
    // The title the reward screens of completed quests show.
    static inline korv::localization::Lkey<> QuestCompleted = "Задание выполнено!";
    // The keys as the static key pass sees them (under the class name "ExpeditionQuest").
    static korv::localization::StaticKeyClass KeyClass();

    explicit ExpeditionQuestBehaviour(std::shared_ptr<configs::ENodeQuest> quest);

    std::shared_ptr<const configs::ENodeQuest> data() const override { return data_; }
    std::vector<std::shared_ptr<const configs::ExpeditionNode>> exercises() const override;
    std::shared_ptr<const configs::ExpeditionData> expedition() const override;
    // The start request was sent or a record exists (the behaviour stands at Normal).
    bool viewed() const override { return state() == State::Normal; }
    bool mayComplete() const override { return data_->AllExercisesCompleted(); }
    // Without a record: sends the quest's start once; whether it was sent. With one: false.
    bool MarkAsViewed() override;
    // By the start mode: this expedition's scenes (its own, or one opened by one of its nodes), a
    // home scene (none: false), or any scene.
    bool ShouldStartOnScene(const configs::SceneData* scene) const override;
    // The completion request (p 0) and, when built, the completion flow; done at once otherwise.
    korv::Task<void> Complete() override;
    // The new-quest announcement: the quest listed first, then its card alone (SkipTooltips), or
    // the new-quest notification until its panel is done and then, unless SkipGhostPath, the
    // ghost path of the first exercise whose behaviour gives one with its obstacle's tooltip.
    korv::Task<void> DisplayQuestStartAutoScreens() override;
    // Queues the quest's in-progress notification with the reason.
    void AutoShowQuest(const std::string& reason);

    // The base update; then, unless an unstarted quest waits for its start cutscene or its scene,
    // the completion popup is offered when every exercise is done, else a rise in the number of
    // completed exercises after the first count announces "Exercise completed" (unless
    // SkipTooltips).
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> record) override;
    // The quest's card leaves the HUD list.
    void ExpeditionClosed() override;

    // The completion popup: none unless every exercise is done and a completion request could be
    // built (none after the stop or while one is unanswered).
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::ImportantEvent); }

    // The exercises counted completed at the last update; -1 before the first count.
    std::int32_t completedExercises() const { return completedExercises_; }

private:
    bool HasFlag(configs::QuestFlags flag) const;
    std::shared_ptr<ExpeditionQuestBehaviour> Self() { return SharedAs<ExpeditionQuestBehaviour>(); }
    // The completion flow over a built request.
    korv::Task<void> ShowScreenTask(std::shared_ptr<modules::Expedition::CompleteNode> request);

    std::shared_ptr<configs::ENodeQuest> data_;
    std::int32_t completedExercises_ = -1;
};

}  // namespace tamrows::client
