/*
 * Runs the daily quest screen, its exercise cards and the exercise tooltip, all fed from the
 * DailyQuests module. The screen's Refresh writes the timers, the counters and the sprint steps
 * and hands the active quests to the card list. A card's CollectPrize sends the collect request,
 * shows the reward and then refreshes the screen that owns it. While the screen is open, a
 * subscription to the module's changes redraws it as well; OnOpen takes that subscription and
 * OnClose drops it. The sprint reward check is started on opening and again at the end of a
 * collect.
 */
#include "client/features/retention/daily/daily_quest_new_screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_quest_behaviour.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/retention/daily/daily_quest_system.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/ltime_left.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/economy/global_keys.h"
#include "shared/localization/duration_format.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Null without a current profile: a card then lists no rewards, and the screen's Refresh stops
// after its base part.
const modules::DailyQuests* DailyQuestScreenModule() {
    return korv::Profile::current() != nullptr ? &modules::DailyQuests::InstanceReadonly() : nullptr;
}

// The number of the last step (counted from 1) whose score the points reach; 0 when none.
std::int32_t DailyQuestSprintLevel(const std::vector<configs::GameEventScoreAward>& steps, std::int32_t points) {
    // Checks every step and keeps the last one reached. With steps at 10, 25 and 40, 30 points
    // give 2 and 5 points give 0.
    std::int32_t level = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].score <= points) level = static_cast<std::int32_t>(i) + 1;
    }
    return level;
}

// The guidance hint for an exercise; the card and the tooltip compute it alike.
std::shared_ptr<TutorialHint> DailyQuestHint(const configs::DailyQuestExerciseData* exercise,
                                             const configs::GeneratedQuestProgressBase& progress) {
    // A null hint is a normal result: the callers then switch the help button off, and the click
    // handlers do nothing.
    return exercise != nullptr ? QuestGuidance::DailyQuestTutorial(exercise, progress) : nullptr;
}

korv::localization::LStringPtr DailyQuestCounter(std::int32_t current, std::int32_t max) {
    return GlobalKeys::Relative(static_cast<float>(current), static_cast<float>(max));
}

}  // namespace

// ---- DailyQuestExerciseRender ----

void DailyQuestExerciseRender::SetData(configs::DailyQuestProgress value) { SetData(std::move(value), index); }

// The position is kept as index, which CollectPrize sends as the questId, so it has to be the
// quest's place as the module knows it. The overload without a position keeps the one set before.
void DailyQuestExerciseRender::SetData(configs::DailyQuestProgress value, int position) {
    progress = std::move(value);
    index = position;
    const configs::DailyQuestExerciseData* exercise = progress.exercise.get();
    // A slot without an exercise shows as completed. The remaining views are not updated, but the
    // hint is cleared so that HelpClick cannot open the previous quest's guidance.
    if (exercise == nullptr) {
        ShowPart(completedGroup, true);
        ShowPart(activeGroup, false);
        tutorial = nullptr;
        return;
    }
    ShowPart(completedGroup, false);
    ShowPart(activeGroup, true);
    // The look follows the exercise's class, so exactly one of the two backgrounds is shown.
    const bool gold = dynamic_cast<const configs::DailyQuestCompleteDailyQuestExercise*>(exercise) != nullptr;
    ShowPart(bg, !gold);
    ShowPart(bgGold, gold);
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, exercise->GetIcon(progress));
    if (LText* label = task.Get()) label->SetText(exercise->GetText(progress));
    tutorial = DailyQuestHint(exercise, progress);
    // Progress may pass its maximum, hence the >=. A quest with a maximum of 0 counts as finished
    // at once, and its progress group is hidden below.
    const bool finished = progress.current >= progress.max;
    if (engine::ui::UiRect* help = helpButton.Get()) help->Owner().SetActive(!finished && tutorial != nullptr);
    ShowPart(progressGroup, progress.max > 0);

    std::vector<configs::ItemStack> shown;
    if (const modules::DailyQuests* module = DailyQuestScreenModule()) shown = module->GetRewards(progress);
    // Drops stacks with nothing in them, so the list makes no entry for a zero or negative amount.
    std::erase_if(shown, [](const configs::ItemStack& stack) { return stack.amount <= 0; });
    rewards.SetData(shown);
    // Capped so the bar does not overrun: 12 of 10 is shown as 10 of 10.
    progressBar.SetProgress(static_cast<float>(std::min(progress.current, progress.max)), static_cast<float>(progress.max));
    ShowPart(canTakePrizeMark, finished);
    ShowPart(collectButton, finished);
}

void DailyQuestExerciseRender::HelpClick() {
    if (tutorial == nullptr) return;
    AwaitableExtensions::Eat(QuestGuidance::ShowHintOnButton(helpButton.Get(), nullptr, tutorial, QuestTutorialContext::Quest));
}

korv::Task<void> DailyQuestExerciseRender::CollectPrize() {
    // The card may be destroyed during any of the waits below, so it is reached only through this
    // reference once the request has been sent.
    const engine::core::ObjectRef<DailyQuestExerciseRender> self(this);
    // Declared outside the block because the reward window needs it after the lock has been
    // released.
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        // Released on every exit of this block, a refused request included.
        const ScreenLockScope lock;
        auto request = std::make_shared<modules::DailyQuests::CollectExerciseRewards>();
        request->questId = index;
        // If the request throws, the exception leaves the whole coroutine: the lock is released,
        // and the reward window, the refresh and the sprint check are all skipped.
        response = co_await *request;
        DailyQuestExerciseRender* card = self.Get();
        if (card == nullptr) co_return;
        // Still under the lock, so the screen takes no other input until the card has finished
        // switching.
        co_await card->switchAnimation.Play();
    }
    if (response) {
        // Waits until the reward window has been closed, so the refresh below runs only after
        // that.
        co_await RewardScreen::Show(response->rewards, std::make_shared<korv::localization::Lkey<>>(ExpeditionQuestBehaviour::QuestCompleted),
                                    nullptr, RewardAnimation::Box, nullptr, true)
            .CloseTask();
    }
    // Looked up again because the card or its screen may have gone, or the screen may have closed,
    // while the reward window was up.
    if (DailyQuestExerciseRender* card = self.Get()) {
        if (DailyQuestNewScreen* owner = card->screen.Get(); owner != nullptr && owner->opened()) owner->Refresh();
    }
    // Not tied to the card: it starts even when the card went during the reward window, and
    // nothing here waits for it.
    AwaitableExtensions::Eat(DailyQuestSystem::CheckAndTakeSprintReward());
}

void DailyQuestExerciseRender::CardSwitched() {
    if (DailyQuestNewScreen* owner = screen.Get()) owner->SwitchCard(*this);
}

void DailyQuestExerciseRender::OnCreated() {
    // An owner that was already assigned is kept; only a missing one is filled in.
    if (screen.Get() == nullptr) screen = owner();
    if (engine::ui::UiRect* help = helpButton.Get()) help_.Listen(&help->Owner(), [this] { HelpClick(); });
    // A click handler cannot wait, so the task is started and left to run by itself.
    collect_.Listen(collectButton, [this] { AwaitableExtensions::Eat(CollectPrize()); });
}

// ---- DailyQuestNewScreen ----

GUIPromise<DailyQuestNewScreen> DailyQuestNewScreen::Show() { return ShowRaw<DailyQuestNewScreen>(); }

void DailyQuestNewScreen::OnCreated() {
    UIScreen<>::OnCreated();
    exercises.InitOnCreate();
    helpClick_.Listen(helpButton, [this] { OnHelpClick(); });
    prizeClick_.Listen(lastPrizeButton, [this] { MainPrizeHelpClicked(); });
}

korv::Task<void> DailyQuestNewScreen::OnOpen() {
    AwaitableExtensions::Eat(DailyQuestSystem::CheckAndTakeSprintReward());
    if (korv::Profile::current() != nullptr) {
        // Subscribed before the base class opens the screen, so a change can arrive early; the
        // opened() test skips those. Changed is used only with a current profile.
        questsChanged_ = modules::DailyQuests::Changed([this] {
            if (opened()) Refresh();
        });
    }
    return UIScreen<>::OnOpen();
}

korv::Task<void> DailyQuestNewScreen::OnClose() {
    // Assigning an empty subscription drops the old one, whose callback holds a bare this and must
    // not fire after the closing.
    questsChanged_ = korv::Subscription();
    return UIScreen<>::OnClose();
}

void DailyQuestNewScreen::Refresh() {
    UIScreen<>::Refresh();
    const modules::DailyQuests* module = DailyQuestScreenModule();
    if (module == nullptr) return;
    const korv::Timestamp now = korv::Timestamp::Now();

    if (LText* label = dailyTimer.Get()) {
        // Once the time is over the label is blanked and no further refresh is scheduled for it.
        if (module->timer > now) {
            label->SetText(std::make_shared<LTimeLeft>(module->timer, std::function<void()>(), &korv::localization::DurationFormat::Short()));
            refreshTimer().Schedule(module->timer);
        } else {
            label->SetText(korv::localization::LString::FromText(""));
        }
    }
    const korv::Timestamp sprintEnd = module->sprintTimer();
    if (LText* label = sprintTimer.Get()) {
        // A null end time is treated like one already past: an empty label and nothing scheduled.
        if (!sprintEnd.IsNull() && sprintEnd > now) {
            label->SetText(std::make_shared<LTimeLeft>(sprintEnd, std::function<void()>(), &korv::localization::DurationFormat::Long()));
            refreshTimer().Schedule(sprintEnd);
        } else {
            label->SetText(korv::localization::LString::FromText(""));
        }
    }

    // The active list can hold slots without an exercise, so its size does not tell whether a
    // quest is left. Three such slots and nothing else bring up the group for no quests.
    const auto withExercise = [](const configs::DailyQuestProgress& quest) { return quest.exercise != nullptr; };
    const bool anyActive = std::any_of(module->active.begin(), module->active.end(), withExercise);
    ShowPart(questsGroup, anyActive);
    ShowPart(noQuestsGroup, !anyActive);
    if (anyActive) {
        // The list is passed whole, empty slots included. Filtering them out would shift the
        // positions: with an empty slot first, the quest in the second place has to stay at index
        // 1 for its collect request.
        exercises.SetData(module->active);
    } else if (LText* copy = dailyTimer2.Get()) {
        const LText* source = dailyTimer.Get();
        // Takes over the text already set on dailyTimer, so this has to come after that label was
        // filled above.
        copy->SetText(source != nullptr && source->text() != nullptr ? source->text() : korv::localization::LString::FromText(""));
    }

    const auto activeCount = std::count_if(module->active.begin(), module->active.end(), withExercise);
    if (LText* label = doneCount.Get()) {
        // The total adds up the completed, the queued and the active quests that have an exercise.
        // With 2 completed, 3 queued and 1 active, the counter gets 2 and 6.
        label->SetText(DailyQuestCounter(module->completedCount,
                                         module->completedCount + static_cast<std::int32_t>(module->queued.size()) +
                                             static_cast<std::int32_t>(activeCount)));
    }

    if (module->sprint == nullptr || module->sprint->sprintSteps.empty()) {
        // Emptied so that the main prize tooltip does not go on offering the awards of an earlier
        // sprint. The early return also protects steps.back() below, which needs at least one
        // step.
        lastStepAward = configs::GameEventScoreAward();
        ShowPart(mainReward, true);
        ShowPart(mainRewardOpened, false);
        return;
    }
    const std::vector<configs::GameEventScoreAward>& steps = module->sprint->sprintSteps;
    const std::int32_t level = DailyQuestSprintLevel(steps, module->sprintPoitns);
    if (ProgressView* view = sprintProgressView.Get()) {
        const std::shared_ptr<configs::DailyQuestsData> data = configs::DailyQuestsData::Instance();
        // The -1 means there is no earlier value to move from, so the bar is drawn in place.
        view->SetAwards(data != nullptr ? data->sprintPointIcon : nullptr, module->sprintPoitns, level, steps, -1, true, {}, false, true);
    }
    // Kept for MainPrizeHelpClicked, which shows these awards without asking the module again.
    lastStepAward = steps.back();
    // Points above the last step are cut to it. With a last step of 40, 55 points show as 40, and
    // the opened prize replaces the closed one; 39 points still show the closed one.
    const std::int32_t shownPoints = std::min(lastStepAward.score, module->sprintPoitns);
    if (LText* label = currentPoints.Get()) label->SetText(korv::localization::LString::FromInt(shownPoints));
    if (LText* label = totalPoints.Get()) label->SetText(GlobalKeys::SlashValue[static_cast<float>(lastStepAward.score)]);
    ShowPart(mainReward, shownPoints < lastStepAward.score);
    ShowPart(mainRewardOpened, shownPoints >= lastStepAward.score);
}

void DailyQuestNewScreen::OnHelpClick() { help.Show(); }

void DailyQuestNewScreen::MainPrizeHelpClicked() {
    AwardToolTip::Show(lastStepAward.awards, nullptr, lastPrize.Get(), TooltipPosition::Top);
}

// The card passed in does not matter: the whole screen is redrawn, since the counters and the
// sprint steps are refreshed along with the cards.
void DailyQuestNewScreen::SwitchCard(DailyQuestExerciseRender& /*view*/) { Refresh(); }

// ---- DailyQuestTooltip ----

GUIPromise<DailyQuestTooltip> DailyQuestTooltip::Show(std::shared_ptr<configs::DailyQuestExerciseData> exercise,
                                                      const configs::GeneratedQuestProgressBase& progress, engine::ui::UiRect* target) {
    return GlobalToolTip::ShowRaw<DailyQuestTooltip>(Data{std::move(exercise), progress}, target, nullptr, ToolTipLike::UseDefault);
}

void DailyQuestTooltip::SetData(Data data) {
    const configs::DailyQuestExerciseData* exercise = data.first.get();
    const configs::GeneratedQuestProgressBase& progress = data.second;
    // Without an exercise the icon and the text stay as they were, while the counter is still
    // updated and the help button goes off for want of a hint.
    if (exercise != nullptr) {
        if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, exercise->GetIcon(progress));
        if (LText* label = description.Get()) label->SetText(exercise->GetText(progress));
    }
    // At or past the maximum, 10 of 10 for example, the counter group is hidden and its label is
    // left untouched.
    const bool unfinished = progress.current < progress.max;
    ShowPart(counterGroup, unfinished);
    if (LText* label = counter.Get(); label != nullptr && unfinished) label->SetText(DailyQuestCounter(progress.current, progress.max));
    // Computed as the exercise card computes it, so the tooltip's help shows the card's hint.
    tutorial = DailyQuestHint(exercise, progress);
    // Depends on the hint alone, so unlike on the card, a finished quest does not by itself switch
    // the help button off.
    if (engine::ui::UiRect* help = helpButton.Get()) help->Owner().SetActive(tutorial != nullptr);
}

void DailyQuestTooltip::HelpButtonClick() {
    if (tutorial == nullptr) return;
    AwaitableExtensions::Eat(QuestGuidance::ShowHintOnButton(helpButton.Get(), nullptr, tutorial, QuestTutorialContext::Quest));
}

void DailyQuestTooltip::OnCreated() {
    GlobalToolTip::OnCreated();
    if (engine::ui::UiRect* help = helpButton.Get()) helpClick_.Listen(&help->Owner(), [this] { HelpButtonClick(); });
}

}  // namespace tamrows::client
