/*
 * Fills the task screen from an ExpeditionTaskAction and turns taps into reward collection.
 * SetData stores the behaviour, the end time and the display order; Refresh then feeds that order
 * to the rows, which ask the screen whether their prizes are taken and send their taps back to it.
 * Prizes are addressed by the exercise's index in the node's own list, not by its place on screen.
 * After a collection made by a tap, a callback runs Refresh again, provided the screen is still
 * visible.
 */
#include "client/features/expeditions/screens/task_action_screen.h"

#include <algorithm>
#include <utility>

#include "client/features/expeditions/behaviours/expedition_task_action.h"
#include "client/features/expeditions/hints/expedition_node_extensions.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/localization_utils.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "engine/content/content_types.h"
#include "engine/ui/ui_rect.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client {

namespace {


korv::localization::LStringPtr Key(const korv::localization::Lkey<>& key) { return std::make_shared<korv::localization::Lkey<>>(key); }

// A null sprite leaves the image as it is. Otherwise the mesh is marked dirty after the write, so
// that the image is rebuilt with the new picture.
void SetSprite(const engine::core::ObjectRef<engine::ui::SpriteImage>& image, const engine::render::Sprite* sprite) {
    if (engine::ui::SpriteImage* shown = image.Get(); shown != nullptr && sprite != nullptr) {
        shown->sprite = sprite;
        shown->MarkMeshDirty();
    }
}

// The screen's redraw, for callbacks that may come after it closed.
std::function<void()> RefreshOf(TaskActionScreen& screen) {
    // Holds an ObjectRef instead of a bare pointer and tests visible() as well: nothing happens
    // when the reference no longer yields the screen, or when the screen exists but isn't visible.
    return [self = engine::core::ObjectRef<TaskActionScreen>(&screen)] {
        if (TaskActionScreen* open = self.Get(); open != nullptr && open->visible()) open->Refresh();
    };
}

}  // namespace

// ---- TaskActionExerciseView ----

void TaskActionExerciseView::OnCreated() {
    helpClick_.Listen(help.Get() != nullptr ? &help->Owner() : nullptr, [this] { Help(); });
    prizeClick_.Listen(prize.Get() != nullptr ? &prize->Owner() : nullptr, [this] { RewardClick(); });
}

// Both branches set the same groups, prize picture, hint and flag, because a row can be filled
// again after its exercise went from open to ready to collected; a part set in one branch only
// would keep its old look. The tint starts white and changes only for a collected prize.
void TaskActionExerciseView::SetData(std::shared_ptr<configs::ExpeditionNode> node) {
    data = std::move(node);
    if (data == nullptr) return;
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, data->icon());
    if (LText* label = caption.Get()) label->SetText(Key(data->text));
    engine::math::Color tint{1, 1, 1, 1};
    if (data->completed()) {
        ShowPart(progressGroup, false);
        ShowPart(help, false);
        ShowPart(checkbox, true);
        TaskActionScreen* screen = owner();
        const bool taken = screen != nullptr && screen->IsPrizeTaken(*data);
        ShowPart(prizeGroup, !taken);
        SetSprite(prizeIcon, taken ? prizeOpened : prizeNormal);
        if (taken) tint = completedColor;
        tutorial = nullptr;
        isFullyCompleted = taken;
    } else {
        ShowPart(progressGroup, true);
        if (LText* label = progress.Get()) {
            label->SetText(GlobalKeys::Relative(static_cast<float>(data->GetProgress()), static_cast<float>(data->total())));
        }
        tutorial = ExpeditionNodeExtensions::GetTutorial(data.get());
        ShowPart(help, tutorial != nullptr);
        ShowPart(checkbox, false);
        ShowPart(prizeGroup, false);
        SetSprite(prizeIcon, prizeNormal);
        isFullyCompleted = false;
    }
    if (engine::ui::SpriteImage* back = background.Get()) {
        back->color = tint;
        back->MarkMeshDirty();
    }
}

void TaskActionExerciseView::Help() {
    if (tutorial != nullptr) tutorial->Run(false);
}

void TaskActionExerciseView::RewardClick() {
    TaskActionScreen* screen = owner();
    if (screen == nullptr || data == nullptr) return;
    // Ready means completed and not yet taken. An open exercise and a collected prize both fall
    // through to the tooltip, so a tap on a taken prize sends no second collection.
    if (data->completed() && !screen->IsPrizeTaken(*data)) {
        screen->CollectRewards(*data);
        return;
    }
    engine::ui::UiRect* anchor = prizeIcon.Get() != nullptr ? prizeIcon->Owner().Get<engine::ui::UiRect>() : nullptr;
    AwardToolTip::Show(screen->GetRewards(*data), Key(GlobalKeys::Reward), anchor, TooltipPosition::Top, nullptr, true);
}

// ---- TaskActionScreen ----

korv::localization::StaticKeyClass TaskActionScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    // The key pass sees just the keys listed here, so a new static key of the screen needs an
    // entry of its own, with its name spelled out as a string.
    korv::localization::StaticKeyClass type;
    type.name = "TaskActionScreen";
    type.fields = {StaticKeyField::Key("DefaultDescription", DefaultDescription), StaticKeyField::Key("DefaultCollected", DefaultCollected)};
    return type;
}

GUIPromise<TaskActionScreen> TaskActionScreen::Show(std::shared_ptr<ExpeditionTaskAction> behaviour) {
    // The callback owns a reference to the behaviour, which keeps it alive until the screen has
    // been filled.
    return ShowRaw<TaskActionScreen>([behaviour = std::move(behaviour)](TaskActionScreen& screen) { screen.SetData(behaviour); });
}

void TaskActionScreen::OnCreated() {
    UIScreen<>::OnCreated();
    exercises.InitOnCreate();
    collectClick_.Listen(collectButton.Get() != nullptr ? &collectButton->Owner() : nullptr, [this] { MainRewardClick(); });
    mainRewardClick_.Listen(mainRewardButton.Get() != nullptr ? &mainRewardButton->Owner() : nullptr, [this] { MainRewardClick(); });
    closeClick_.Listen(closeButton.Get() != nullptr ? &closeButton->Owner() : nullptr, [this] { Close(); });
}

void TaskActionScreen::SetData(std::shared_ptr<ExpeditionTaskAction> data) {
    taskAction = std::move(data);
    // Cleared ahead of the null check, so that a null behaviour doesn't leave the previous node's
    // exercises behind.
    exerciseOrder.clear();
    if (taskAction == nullptr) return;
    const configs::ENodeTaskAction& node = *taskAction->taskAction;
    if (LText* label = header.Get()) label->SetText(Key(node.text));
    if (LText* label = description.Get()) label->SetText(Key(node.description.OrDefault(DefaultDescription)));
    if (LText* label = descriptionProgressHeader.Get()) label->SetText(Key(DefaultCollected));
    // A null end time means no limit: the timer group is hidden and no refresh is scheduled. With
    // a limit, Refresh has to run again at that moment, as it is the place that compares the time
    // and closes the screen.
    endTime = taskAction->finishTime();
    ShowPart(timerGroup, !endTime.IsNull());
    if (!endTime.IsNull()) {
        if (LText* label = timer.Get()) label->SetText(LocalizationUtils::TimeLeftString(endTime));
        refreshTimer().Schedule(endTime);
    }
    // Ready prizes first, then the open exercises, then the collected ones; node order within each.
    const auto group = [this](const std::shared_ptr<configs::ExpeditionNode>& exercise) {
        // A null exercise is sorted with the open ones, which also keeps IsPrizeTaken from
        // dereferencing it.
        if (exercise == nullptr || !exercise->completed()) return 1;
        return IsPrizeTaken(*exercise) ? 2 : 0;
    };
    exerciseOrder = node.exercises;
    // With A open, B collected and C ready the groups are 1, 2 and 0, giving C, A, B. The sort
    // must be stable to keep node order within a group. It runs here and not in Refresh, so a row
    // stays in place when its prize is collected.
    std::stable_sort(exerciseOrder.begin(), exerciseOrder.end(),
                     [&group](const auto& a, const auto& b) { return group(a) < group(b); });
}

void TaskActionScreen::Refresh() {
    UIScreen<>::Refresh();
    // The local copy keeps the behaviour alive for the whole pass, even if taskAction is replaced
    // meanwhile.
    const std::shared_ptr<ExpeditionTaskAction> behaviour = taskAction;
    if (behaviour == nullptr) return;
    if (!endTime.IsNull() && endTime.Passed()) {
        Close();
        return;
    }
    // The rows must be filled before the count below, because their SetData is what updates
    // isFullyCompleted.
    if (exercises.GetBlueprint() != nullptr) exercises.SetData(exerciseOrder);
    const bool mainReady = behaviour->CanCollectMainReward();
    ShowPart(collectButton, mainReady);
    ShowPart(description, !mainReady);
    std::int32_t done = 0;
    for (const TaskActionExerciseView* row : exercises.Elements()) {
        if (row != nullptr && row->isFullyCompleted) ++done;
    }
    // Counts collected prizes, not finished exercises: with five exercises, three done and two of
    // those collected, the bar gets 2 out of 5.
    taskProgress.SetProgress(static_cast<float>(done), static_cast<float>(exerciseOrder.size()), nullptr, nullptr, 3);
    if (behaviour->IsCompleted()) Close();
}

korv::Task<void> TaskActionScreen::OnClose() {
    // The request goes out before the base class closes the screen, and it carries no redraw
    // callback, since the screen is on its way out.
    if (taskAction != nullptr && taskAction->CanComplete()) taskAction->CollectReward(-2);
    return UIScreen<>::OnClose();
}

std::int32_t TaskActionScreen::IndexOf(const configs::ExpeditionNode& target) const {
    if (taskAction == nullptr) return -1;
    // Searches the node's list and not exerciseOrder, because the reward calls expect node
    // indices. The match is by object identity, so an equal copy of an exercise isn't found.
    const std::vector<std::shared_ptr<configs::ExpeditionNode>>& list = taskAction->taskAction->exercises;
    const auto found = std::find_if(list.begin(), list.end(), [&target](const auto& exercise) { return exercise.get() == &target; });
    return found != list.end() ? static_cast<std::int32_t>(found - list.begin()) : -1;
}

bool TaskActionScreen::IsPrizeTaken(const configs::ExpeditionNode& target) const {
    return taskAction != nullptr && taskAction->IsPrizeTaken(IndexOf(target));
}

void TaskActionScreen::CollectRewards(const configs::ExpeditionNode& target) {
    const std::int32_t index = IndexOf(target);
    // This check matters beyond the missing exercise: IndexOf reports that as -1, the very value
    // MainRewardClick passes to collect the main reward.
    if (index < 0) return;
    taskAction->CollectReward(index, RefreshOf(*this));
}

std::vector<configs::ItemStack> TaskActionScreen::GetRewards(const configs::ExpeditionNode& target) const {
    const std::int32_t index = IndexOf(target);
    if (index < 0) return {};
    const std::optional<std::vector<configs::ENodeTaskAction::PerExerciseData>>& prizes = taskAction->taskAction->taskRewards;
    // No entries: no prize (the last entry serves the indices beyond the list).
    if (!prizes.has_value() || prizes->empty()) return {};
    // With two entries, index 1 gives the second one and index 4 is cut to min(4, 1) = 1, the
    // second one again.
    return (*prizes)[std::min(static_cast<std::size_t>(index), prizes->size() - 1)].list;
}

void TaskActionScreen::MainRewardClick() {
    if (taskAction == nullptr) return;
    // Both the collect button and the main reward's picture button lead here, and the latter isn't
    // hidden by Refresh while the reward isn't ready, so readiness is tested on each click.
    if (taskAction->CanCollectMainReward()) {
        taskAction->CollectReward(-1, RefreshOf(*this));
        return;
    }
    engine::ui::UiRect* anchor = mainRewardImage.Get() != nullptr ? mainRewardImage->Owner().Get<engine::ui::UiRect>() : nullptr;
    AwardToolTip::Show(taskAction->taskAction->rewards.value_or(std::vector<configs::ItemStack>()), Key(GlobalKeys::Reward), anchor,
                       TooltipPosition::Top, nullptr, true);
}

// The names are strings kept apart from the members, so renaming a method in code leaves its
// registered name unchanged.
void RegisterTaskActionScreenTypes(engine::content::ContentTypes& types) {
    types.Component<TaskActionScreen>("TaskActionScreen");
    types.Invokable<TaskActionScreen>("MainRewardClick", &TaskActionScreen::MainRewardClick);
    types.Component<TaskActionExerciseView>("TaskActionExerciseView");
    types.Invokable<TaskActionExerciseView>("Help", &TaskActionExerciseView::Help);
    types.Invokable<TaskActionExerciseView>("RewardClick", &TaskActionExerciseView::RewardClick);
}

}  // namespace tamrows::client
