/*
 * Fills and places the HUD panel that announces a quest, and carries the data for one showing of
 * it. A task is queued through Show or displayed through ShowNow; it supplies the card the panel
 * points at and can veto its own showing. DisplaySequence fills the panel's parts from the task's
 * quest, then hands over to the default animation. The task's mode decides the badge, the duration
 * and whether a quest that may complete is skipped.
 */
#include "client/features/expeditions/runtime/main_screen_quest_task.h"

#include <utility>
#include <vector>

#include "client/features/expeditions/hints/expedition_node_extensions.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/runtime/quest_hub_system.h"
#include "client/gui/core/show_part.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content_extensions.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/lkey.h"

namespace tamrows::client {

namespace {

// One shared bit is enough: a set of 6 with flag 2 gives 6 & 2 = 2, so true; with flag 1 it gives
// 0, so false.
bool HasFlag(configs::QuestFlags set, configs::QuestFlags flag) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}

}  // namespace

// ---- The notification's data ----

MainScreenQuestTask::MainScreenQuestTask(std::shared_ptr<ExpeditionQuest> quest, TaskShowMode mode, std::string reason)
    : quest(std::move(quest)), mode(mode), reason(std::move(reason)) {}

// shared_from_this needs a shared_ptr to own the task already; otherwise it throws
// std::bad_weak_ptr.
void MainScreenQuestTask::Show() {
    MainScreenNotification::ShowRaw<MainScreenNotificationViewQuest, MainScreenQuestTask>(shared_from_this());
}

korv::Task<MainScreenNotificationViewQuest*> MainScreenQuestTask::ShowNow() {
    return MainScreenNotification::ShowNow<MainScreenNotificationViewQuest, MainScreenQuestTask>(shared_from_this());
}

engine::core::SceneObject* MainScreenQuestTask::GetTargetingElementAndPosition(UIScreen<>&, TooltipPosition&) {
    // A quest that stopped while its notification waited gets no card back: nothing shows.
    if (quest == nullptr || quest->IsCompleted()) return nullptr;
    // AddQuestView rather than GetQuestView, so a quest without a card gets one to point at. With
    // no hub or no registered list the result is null.
    QuestHubSystem* hub = QuestHubSystem::Instance();
    MainScreenQuestView* card = hub != nullptr ? hub->AddQuestView(quest, true) : nullptr;
    return card != nullptr ? &card->Owner() : nullptr;
}

// New and Manual notifications show even when the quest may complete.
bool MainScreenQuestTask::CheckSkipShowing() {
    return mode == TaskShowMode::InProgress && quest != nullptr && quest->mayComplete();
}

// ---- One exercise row ----

void MainScreenNotificationViewQuestExercise::SetData(std::shared_ptr<const configs::ExpeditionNode> exercise) {
    node = std::move(exercise);
    // Cleared before the early return, so a row bound again cannot keep the previous exercise's
    // hint.
    help = nullptr;
    if (node == nullptr) return;
    if (LText* label = counter.Get()) {
        label->SetText(GlobalKeys::Relative(static_cast<float>(node->GetProgress()), static_cast<float>(node->total())));
    }
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, node->icon());
    const configs::NodeState state = node->state();
    ShowPart(completeGroup, state == configs::NodeState::Completed || state == configs::NodeState::Closed);
    if (state == configs::NodeState::Available || state == configs::NodeState::InProgress) {
        help = ExpeditionNodeExtensions::GetTutorial(node.get());
    }
    ShowPart(helpGroup, help != nullptr);
}

void MainScreenNotificationViewQuestExercise::SetCompletable(bool value) {
    ShowPart(completable, value);
    ShowPart(normal, !value);
}

void MainScreenNotificationViewQuestExercise::HelpClick() {
    MainScreenNotificationViewQuest* panel = owner();
    // A click that reaches a row of a panel already closing does nothing.
    if (help == nullptr || panel == nullptr || panel->closing) return;
    QuestGuidance::ShowHintOrMessageBox(help, true);
    panel->Close();
}

void MainScreenNotificationViewQuestExercise::OnCreated() {
    helpClick_.Listen(helpGroup, [this] { HelpClick(); });
    BoundView<MainScreenNotificationViewQuest>::OnCreated();
}

// ---- The panel ----

float MainScreenNotificationViewQuest::GetDuration() {
    return task != nullptr && task->mode == TaskShowMode::Manual ? manualDuration : duration;
}

void MainScreenNotificationViewQuest::UpdateViewBasedOnPosition(TooltipPosition, engine::math::Vector2 target,
                                                                engine::math::Rect bounds) {
    // Measured from the bottom edge: with min y 100, height 600 and target y 450, 350 > 300 picks
    // the top pointer. At exactly half, y 400, the bottom one is picked.
    const bool top = target.y - bounds.min().y > bounds.height / 2;
    ShowPart(pointerTop, top);
    ShowPart(pointerBottom, !top);
    if (engine::ui::UiRect* panel = tooltip.Get()) panel->pivot = {0, top ? 0.8f : 0.2f};
}

std::shared_ptr<const configs::ExpeditionNode> MainScreenNotificationViewQuest::HeaderExercise(const ExpeditionQuest& quest) {
    const std::vector<std::shared_ptr<const configs::ExpeditionNode>> all = quest.exercises();
    // A single exercise stays the header even once completed. With several, say done, open, open,
    // the second is returned; an empty list gives null.
    if (all.size() == 1) return all.front();
    for (const auto& exercise : all) {
        if (exercise != nullptr && !exercise->completed()) return exercise;
    }
    return nullptr;
}

engine::loop::RoutineTask MainScreenNotificationViewQuest::DisplaySequence(std::shared_ptr<MainScreenQuestTask> data) {
    // The task and its quest must not be null here. The reference stays valid across the yields
    // because the coroutine holds its own copy of the task pointer.
    const ExpeditionQuest& quest = *data->quest;
    const std::shared_ptr<const configs::ENodeQuest> questNode = quest.data();
    korv::Logger::Current().Log("Showing Quest Notification for " + (questNode != nullptr ? questNode->name() : std::string()) +
                                "; reason: " + data->reason);
    // GetDuration reads the mode from this field; while it is null the base duration applies.
    task = data;
    const std::vector<std::shared_ptr<const configs::ExpeditionNode>> all = quest.exercises();
    const std::shared_ptr<const configs::ExpeditionNode> headerExercise = HeaderExercise(quest);
    exercises.SetData(all);

    const bool advertise = questNode != nullptr && HasFlag(questNode->noResultScreen, configs::QuestFlags::AdvertiseReward);
    ShowPart(rewardGroup, advertise);
    if (ItemStackView* strip = rewards.Get(); strip != nullptr && advertise) strip->SetRewardsOrIcon(questNode->rewards);

    std::vector<configs::ItemStack> shown;
    // With several exercises the vector stays empty, which hides the resources and gives the first
    // row its normal look.
    if (all.size() == 1 && all.front() != nullptr) shown = all.front()->GetDisplayResources();
    ShowPart(resourcesGroup, !shown.empty());
    if (!shown.empty()) resources.SetData(shown);
    if (MainScreenNotificationViewQuestExercise* first = exercises.itemsCount() > 0 ? exercises.GetElement(0) : nullptr) {
        first->SetCompletable(!shown.empty() && UserGlobal::Enough(std::span<const configs::ItemStack>(shown)));
    }

    ShowPart(newGroup, data->isNew());
    if (LText* label = header.Get()) {
        label->SetText(headerExercise != nullptr ? std::make_shared<korv::localization::Lkey<>>(headerExercise->text)
                                                 : korv::localization::LString::FromText(std::string()));
    }
    // Nothing above yields, so the panel is completely filled before the animation's first step.
    // The nested routine is stepped by hand and each of its yields is passed on.
    engine::loop::RoutineTask display = DefaultAnimation();
    while (display.Step()) co_yield display.Current();
}

void RegisterQuestNotificationTypes(engine::content::ContentTypes& types) {
    types.Component<MainScreenNotificationViewQuest>("MainScreenNotificationViewQuest");
    types.Component<MainScreenNotificationViewQuestExercise>("MainScreenNotificationViewQuestExercise");
}

}  // namespace tamrows::client
