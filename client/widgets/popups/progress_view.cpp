/*
 * Fills an award track from a score and keeps its goals in step with it. The two short SetAwards
 * overloads read a score source, exchange the stored last score for the current one and pass the
 * result to the long overload, which moves the bar, builds one record per goal and scrolls to the
 * goal reached last. An element draws itself from its record. A tap on a collectable element
 * travels back up to the track found among its parents and raises the collect event there.
 */
#include "client/widgets/popups/progress_view.h"

#include <algorithm>
#include <utility>

#include "client/gui/core/gui_utils.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/components/ui_utilities.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/kernel/kernel_stores.h"
#include "client/presentation/audio_utils.h"
#include "client/visuals/content/global_content_extensions.h"
#include "engine/ui/scroll_view.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

using configs::GameEventScoreAward;
using korv::localization::LString;

// The order matters in two places: isCompleted_ is set before the picture, texts and marker that
// read it, and the marker's old state is read before it is overwritten.
void ProgressViewElement::SetData(Data data) {
    award = data.award;
    canCollectNext = data.canCollectNext;
    if (engine::core::SceneObject* widget = canCollectWidget.Get()) widget->SetActive(canCollectNext);
    if (canCollectAnimaion.IsValid()) {
        if (canCollectNext) {
            (void)canCollectAnimaion.Play();
        } else {
            canCollectAnimaion.Stop();
        }
    }
    // The last goal is recognised by its score, not its position, and must have an icon of its
    // own. A last goal pictured only by its reward stays on the ordinary image.
    const bool isLastWithIcon = award.score >= data.maxScore && Icon::References(award.icon);
    // The main reward's icon is the fallback for an award without its own icon. For a reached
    // goal, completeIcon then replaces either.
    std::shared_ptr<Icon> picture = Icon::References(award.icon)
                                        ? award.icon
                                        : ItemStackExtensions::GetIcon(ItemStackExtensions::GetMainStack(award.awards));
    // Levels count from 1: with currentLevel 3, goals 1 to 3 are reached and goal 4 is next.
    isCompleted_ = data.level <= data.currentLevel;
    if (isCompleted_ && Icon::References(award.completeIcon)) picture = award.completeIcon;

    engine::ui::SpriteImage* plain = icon.Get();
    engine::ui::SpriteImage* last = iconWhenLast.Get();
    if (hideCompleteIcon && isCompleted_) {
        if (plain != nullptr) plain->Owner().SetActive(false);
        if (last != nullptr) last->Owner().SetActive(false);
    } else {
        // A template without iconWhenLast shows even the last goal's picture in the plain image.
        engine::ui::SpriteImage* shown = plain;
        if (last != nullptr) {
            last->Owner().SetActive(isLastWithIcon);
            if (plain != nullptr) plain->Owner().SetActive(!isLastWithIcon);
            if (isLastWithIcon) shown = last;
        } else if (plain != nullptr) {
            plain->Owner().SetActive(true);
        }
        if (shown != nullptr) GlobalContentExtensions::SetIcon(*shown, picture);
    }

    if (!fixedPosition && data.maxLevel > 0) {
        if (auto* rect = Owner().Get<engine::ui::UiRect>()) {
            // The place follows the goal's number, not its score: goal 2 of 5 asks the bar for the
            // anchor value of 0.4. Equal anchors and a zero offset keep the element at that share
            // of its parent when the parent's size changes.
            const float value = data.progressBar.GetAnchorValue(static_cast<float>(data.level) / static_cast<float>(data.maxLevel));
            const bool horizontal = data.progressBar.direction == ProgressBar::Direction::LeftToRight;
            const engine::math::Vector2 anchor = horizontal ? engine::math::Vector2{value, 0.5f} : engine::math::Vector2{0.5f, value};
            rect->anchorMin = anchor;
            rect->anchorMax = anchor;
            rect->anchoredPosition = {0, 0};
        }
    }
    if (engine::core::SceneObject* marker = pointer.Get()) marker->SetActive(!isLastWithIcon);
    if (LText* label = count.Get()) {
        // Only the next goal can show the current score against its target, such as 30 and 50. The
        // others show the bare target.
        if (data.level == data.currentLevel + 1 && showCountRelative) {
            label->SetText(GlobalKeys::Relative(static_cast<float>(data.currentScore), static_cast<float>(award.score)));
        } else {
            label->SetText(LString::FromInt(award.score));
        }
        label->Owner().SetActive(!isCompleted_);
    }
    if (LText* label = resourceCount.Get()) {
        const std::int32_t amount = ItemStackExtensions::GetMainStack(award.awards).amount;
        label->SetText(LString::FromInt(amount));
        // A single item carries no number; the amount appears from 2 upwards and goes away once
        // the goal is reached.
        label->Owner().SetActive(amount >= 2 && !isCompleted_);
    }
    if (engine::core::SceneObject* hint = help.Get()) hint->SetActive(!isCompleted_);
    if (engine::core::SceneObject* marker = completed.Get()) {
        // The sound belongs to the change from hidden to shown, so refreshing a goal whose marker
        // is already active stays silent.
        if (isCompleted_ && !marker->ActiveSelf() && completedSound.IsSet()) AudioUtils::PlayUi(completedSound);
        marker->SetActive(isCompleted_);
    }
}

void ProgressViewElement::OnPointerClick(engine::ui::PointerData&) {
    if (canCollectNext) {
        if (ProgressView* view = FindInParents<ProgressView>(true)) {
            // Set before the event is raised, so that listeners can read which element was tapped.
            view->clickedElement = this;
            view->onCollectNextRewardClick.Invoke();
            return;
        }
    }
    auto* screen = FindInParents<UIScreen<>>(true);
    AwardToolTip::Show(award.awards, nullptr, Owner().Get<engine::ui::UiRect>(), tooltipPosition,
                       screen != nullptr ? &screen->Owner() : nullptr);
}

// With goals at 10, 30 and 60, a score of 20 lies between p = 10 and q = 30 and gives 1 + 10/20 =
// 1.5. A score of 5 has a = -1 and p = 0, which gives 0.5, and 60 or more gives 3. The goals must
// be in ascending order of score for the search to work.
float ProgressView::ScoreToGoalProgress(std::span<const GameEventScoreAward> scores, std::int32_t currentScore) {
    const std::int32_t a = BinarySearch::FindIndex(scores, currentScore);
    const auto goals = static_cast<std::int32_t>(scores.size());
    if (a == goals - 1) return static_cast<float>(goals);
    const std::int32_t p = a < 0 ? 0 : scores[static_cast<std::size_t>(a)].score;
    // The index is in range: the last goal has returned above, and below the first goal a + 1 is
    // 0.
    const std::int32_t q = scores[static_cast<std::size_t>(a + 1)].score;
    // Neighbouring goals at the same score, or a first goal at 0 that is not reached, leave no
    // distance to divide by.
    if (q == p) return static_cast<float>(a + 1);
    return static_cast<float>(a + 1) + static_cast<float>(currentScore - p) / static_cast<float>(q - p);
}

// Reading and storing happen together. A first call with 40 returns -1, the next with 55 returns
// 40, and a repeat with 55 returns 55 without writing again.
std::int32_t ProgressView::TakeLastProgress(korv::ItemId item, korv::FileId component, std::int32_t score) {
    std::int32_t prev = -1;
    if (!LastProgress::TryGet(item, component, prev)) prev = -1;
    if (score != prev) LastProgress::Set(item, component, score);
    return prev;
}

void ProgressView::SetAwards(const configs::GameEventTieredScoringSystem& current) {
    const korv::ItemId item = current.owner() != nullptr ? current.owner()->itemId : korv::ItemId::None;
    const std::int32_t score = current.currentScore();
    const std::int32_t prev = TakeLastProgress(item, current.fileId, score);
    std::int32_t tier = 0;
    // A highlighted element answers a tap with the collect event instead of the tooltip, so the
    // highlight also requires an authored listener on that event.
    const bool canCollectNext = current.rewardCollectionMode() != configs::RewardCollectionMode::CollectAllRewards &&
                                current.NextRewardAvailable(tier, false) && onCollectNextRewardClick.persistentCount() > 0;
    SetAwards(current.scoreIcon, score, current.level(), current.allAwards(), prev, true, {}, canCollectNext, false);
}

void ProgressView::SetAwards(const configs::IGlobalQuests& quests, bool isFirstUpdate) {
    const configs::GameItemComponent& component = quests.thisComponent();
    const korv::ItemId item = component.owner != nullptr ? component.owner->itemId : korv::ItemId::None;
    const std::int32_t score = quests.GetGlobalQuestsScore();
    const std::int32_t prev = TakeLastProgress(item, component.fileId, score);
    std::int32_t tier = 0;
    const bool canCollectNext = quests.rewardCollectionMode() != configs::RewardCollectionMode::CollectAllRewards &&
                                quests.NextRewardAvailable(tier, false) && onCollectNextRewardClick.persistentCount() > 0;
    // The caller decides whether this is the first update; the overload for tiered systems passes
    // false.
    SetAwards(quests.questsScoreIcon(), score, quests.level(), quests.questsScoreAwards(), prev, true, {}, canCollectNext,
              isFirstUpdate);
}

void ProgressView::SetAwards(const std::shared_ptr<Icon>& mainIcon, std::int32_t count, std::int32_t level,
                             std::span<const GameEventScoreAward> scores, std::int32_t prevProgress, bool updateIcons,
                             std::function<void()> animateComplete, bool canCollectNext, bool isFirstUpdate) {
    if (engine::ui::SpriteImage* image = resourceIcon.Get()) GlobalContentExtensions::SetIcon(*image, mainIcon);
    if (LText* label = resourceCount.Get()) label->SetText(LString::FromInt(count));
    const auto goals = static_cast<std::int32_t>(scores.size());
    if (engine::ui::UiRect* layout = goalListLayout.Get()) {
        // With a minimum of 120 per element and 500 in total, four goals give a width of 500 and
        // five give 600.
        layout->sizeDelta.x = std::max(minTotalWidth, minElementWidth * static_cast<float>(goals));
    }
    const auto total = static_cast<float>(goals);
    const float position = goals == 0 ? 0.0f : ScoreToGoalProgress(scores, count);
    if (goals == 0) {
        // Nothing to reach: an empty track (the bar treats a zero total as empty).
        progress.SetProgress(0, 0);
    } else if (count < prevProgress) {
        // A score below the last shown one is set directly, after stopping any animation still
        // heading for the old position. animateComplete is not passed on here, nor for an empty
        // track, so callers cannot count on it being run.
        progress.StopAnimation();
        progress.SetProgress(position, total);
    } else {
        // A bar that has shown nothing yet is first put at the last shown score, so that the next
        // call moves it on from there. With prevProgress -1 there is no such starting point.
        if (prevProgress >= 0 && !progress.initialized()) progress.SetProgress(ScoreToGoalProgress(scores, prevProgress), total);
        progress.SetProgress(position, total, isFirstUpdate ? nullptr : this, nullptr, animateSpeed, std::move(animateComplete));
    }
    if (LText* label = levelCount.Get()) label->SetText(GlobalKeys::Relative(static_cast<float>(level), total));
    if (updateIcons) {
        // Leaving out the last goal removes its element but not its share of the bar: five goals
        // give four elements, while maxLevel stays 5 and goal 4 sits at 4/5. The max keeps an
        // empty track from giving -1.
        const std::int32_t n = std::max(0, excludeLastGoal ? goals - 1 : goals);
        std::vector<ProgressViewElement::Data> data;
        data.reserve(static_cast<std::size_t>(n));
        const std::int32_t maxScore = goals == 0 ? 0 : scores.back().score;
        for (std::int32_t i = 0; i < n; ++i) {
            ProgressViewElement::Data goal;
            goal.award = scores[static_cast<std::size_t>(i)];
            goal.maxScore = maxScore;
            goal.currentScore = count;
            goal.level = i + 1;
            goal.currentLevel = level;
            goal.maxLevel = goals;
            goal.progressBar = progress;
            data.push_back(std::move(goal));
        }
        // With level goals reached, index level is the next one: at level 2, data[2] is goal 3.
        // The range check leaves out the highlight when all goals are reached or the next one is
        // the excluded last goal.
        if (canCollectNext && level >= 0 && level < n) data[static_cast<std::size_t>(level)].canCollectNext = true;
        goalList.SetData(data);
    }
    if (engine::ui::ScrollView* view = scroll.Get()) {
        // Must follow goalList.SetData, which sets the completed states searched here. With
        // updateIcons false the states of the previous fill decide. If no goal is reached, the
        // first element is the target.
        ProgressViewElement* target = goalList.FindLast([](ProgressViewElement& e) { return e.IsCompleted(); });
        if (target == nullptr) target = goalList.Find([](ProgressViewElement&) { return true; });
        if (target != nullptr) GUIUtils::ScrollToDelayed(view, target->Owner().Get<engine::ui::UiRect>(), 0.5f);
    }
}

void ProgressView::ScrollToNextAward() {
    ProgressViewElement* target = goalList.Find([](ProgressViewElement& e) { return !e.IsCompleted(); });
    if (target == nullptr) target = goalList.FindLast([](ProgressViewElement&) { return true; });
    if (target == nullptr) return;
    // The view is looked up from the target and not taken from `scroll`, so a scroll view that
    // encloses the whole track is found as well.
    if (auto* view = target->FindInParents<engine::ui::ScrollView>(true)) {
        UIUtilities::ScrollTo(view, target->Owner().Get<engine::ui::UiRect>(), 0.5f);
    }
}

void ProgressView::OnCreated() {
    goalList.InitOnCreate();
    // On a track without a scroll view this stays null and SetAwards leaves out its scrolling
    // step.
    scroll = Owner().FindInChildren<engine::ui::ScrollView>(true);
}

}  // namespace tamrows::client
