/*
 * Shows a board of global quests with one row per quest, claims their rewards and remembers which
 * finished tasks the player has seen. The quests come from an event's scoring system or from an
 * expedition node; SetTasks reads both through one interface, and a claim picks its request by
 * which source is set. A source must be set before Refresh, which sorts the quests and fills the
 * rows. Star animations met before the full opening wait in the board's list until FullyOpened
 * plays them and stores the finished tasks as seen.
 */
#include "client/features/events/kinds/game_event_quest_scoring_views.h"

#include <algorithm>
#include <span>
#include <utility>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/expeditions/hints/expedition_node_extensions.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/kernel/await.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/resource_fake_system.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/presentation/reward_icons.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/localization/lstring.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

void SetSprite(const engine::core::ObjectRef<engine::ui::SpriteImage>& image, const std::shared_ptr<engine::render::Sprite>& sprite) {
    if (engine::ui::SpriteImage* shown = image.Get()) shown->sprite = sprite.get();
}

void SetIcon(const engine::core::ObjectRef<engine::ui::SpriteImage>& image, const std::shared_ptr<Icon>& icon) {
    if (engine::ui::SpriteImage* shown = image.Get()) GlobalContentExtensions::SetIcon(*shown, icon);
}

// The file id of the quest's task `task`; none for a task without a node or outside the tasks.
std::optional<korv::FileId> TaskFileId(const configs::ExpeditionNodeGlobalQuest& quest, std::int32_t task) {
    // The range check guards the index below. GetOrder passes TaskCount() - 1, which is -1 for a
    // quest without tasks and so gives no id.
    if (task < 0 || task >= quest.TaskCount()) return std::nullopt;
    const auto& node = quest.tasks[static_cast<std::size_t>(task)].node;
    if (node == nullptr) return std::nullopt;
    return node->fileId;
}

// A missing record and a missing id both answer false. Callers that treat "nothing recorded yet"
// differently from "not seen" must test has_value() themselves.
bool Seen(const std::optional<std::vector<korv::FileId>>& seen, std::optional<korv::FileId> id) {
    return seen.has_value() && id.has_value() && std::find(seen->begin(), seen->end(), *id) != seen->end();
}

// A special reward that is one of the player's map entities (a decor or a building).
bool IsPlayerEntity(const configs::ItemStack& stack) {
    return stack.type == configs::StackType::Special &&
           std::dynamic_pointer_cast<configs::PlayerEntityData>(ItemStackExtensions::GetTargetGameItem(stack)) != nullptr;
}
// Narrower than the entity test above: it picks the reward that gets the decor reward screen in
// CollectAllRewards.
bool IsPlayerDecor(const configs::ItemStack& stack) {
    return stack.type == configs::StackType::Special &&
           std::dynamic_pointer_cast<configs::PlayerDecorData>(ItemStackExtensions::GetTargetGameItem(stack)) != nullptr;
}

}  // namespace

void RewardsTeaserView::SetData(RewardsTeaserRewardInfo info) {
    data = std::move(info);
    SetIcon(icon, data.icon);
}

// ---- The board ----

std::pair<korv::ItemId, korv::FileId> GameEventQuestScoringView::RecordKey() const {
    // The key under which both progress stores keep this board's record: the owning item's id and
    // the component's file id. Without quests both are None; a component without an owner keeps
    // its file id but has None as its item.
    if (quests == nullptr) return {korv::ItemId::None, korv::FileId::None};
    const configs::GameItemComponent& component = quests->thisComponent();
    return {component.owner != nullptr ? component.owner->itemId : korv::ItemId::None, component.fileId};
}

// Binds the board to the event's global-tasks scoring system and reports how strongly it wants to
// be opened. The first match wins: score gained since the last record, then a reward to claim,
// then Inactive when everything is completed. An event without such a system leaves Normal and
// keeps the board's earlier source.
void GameEventQuestScoringView::OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) {
    const configs::GameEventData* data = gameEvent != nullptr ? gameEvent->data.get() : nullptr;
    std::shared_ptr<configs::GameEventQuestScoringSystem> source =
        data != nullptr ? data->GetScoringSystem<configs::GameEventQuestScoringSystem>(configs::ScoringSystemType::GlobalTasks) : nullptr;
    openPriority = OpenPriority::Normal;
    if (source == nullptr) return;
    // The two sources exclude each other: claims look at `eventQuests` first, so each way of
    // opening clears the other pointer.
    eventQuests = source;
    nodeQuests = nullptr;
    SetTasks(source.get());
    // The base call gets a throwaway priority, so whatever it writes there cannot replace the one
    // worked out here.
    OpenPriority ignored = openPriority;
    CommonGameEventWidget::OnOpen(std::move(gameEvent), ignored);
    const auto [item, file] = RecordKey();
    std::int32_t shown = 0;
    std::int32_t tier = 0;
    // With a recorded score of 3 and a current score of 5 the board reports NewTask. A board
    // without a record skips this case, however high its score is.
    if (LastProgress::TryGet(item, file, shown) && shown < quests->GetGlobalQuestsScore()) {
        openPriority = OpenPriority::NewTask;
    } else if (quests->NextRewardAvailable(tier, false)) {
        openPriority = OpenPriority::UnclaimedReward;
    } else {
        // A null entry counts as not completed, while an empty task list leaves the flag true and
        // gives Inactive.
        bool allCompleted = true;
        for (const auto& quest : quests->GetTasks()) {
            std::int32_t progress = 0;
            if (quest == nullptr || quest->GetStatus(*quests, progress) != configs::GlobalQuestStatus::Completed) allCompleted = false;
        }
        if (allCompleted) openPriority = OpenPriority::Inactive;
    }
}

// Opens the board for an expedition node without the event widget's OnOpen. The caller must then
// call Refresh and FullyOpened itself, as InstallQuestScoringView does.
void GameEventQuestScoringView::StandAloneOpen(std::shared_ptr<configs::ENodeGlobalTasks> node) {
    nodeQuests = std::move(node);
    eventQuests = nullptr;
    SetTasks(nodeQuests.get());
}

// `quests` is a bare pointer into the object that `eventQuests` or `nodeQuests` keeps alive, so
// the owner must be stored before this call and kept as long as `quests` is used.
void GameEventQuestScoringView::SetTasks(const configs::IGlobalQuests* source) {
    // Compared before `quests` changes: opening the same source again is not a first update, and
    // the progress view is told so at the next Refresh.
    isFirstUpdate = source != quests;
    quests = source;
    previousProgress.reset();
    if (quests == nullptr) return;
    SetIcon(flyTargetImage, quests->questsScoreIcon());
    const auto [item, file] = RecordKey();
    if (LastProgressElements::Set* stored = nullptr; LastProgressElements::TryGet(item, file, stored) && stored != nullptr) {
        // A copy taken at opening. Rows compare against it to find what is new, so it has to stay
        // as it was until FullyOpened has played their animations.
        previousProgress = stored->set;
    }
    // The teaser: the ladder's map entities, or at least its last award.
    teaser.clear();
    const std::span<const configs::GameEventScoreAward> awards = quests->questsScoreAwards();
    for (std::size_t i = 0; i < awards.size(); ++i) {
        const configs::ItemStack stack = ItemStackExtensions::GetMainStack(awards[i].awards);
        // Awards equal in both item and amount appear once in the teaser; the same item with
        // another amount gets its own entry.
        const bool known = std::any_of(teaser.begin(), teaser.end(),
                                       [&](const RewardsTeaserRewardInfo& entry) { return entry.award.EqualWithAmount(stack); });
        if (known) continue;
        // With five awards and entities at the second and fourth, the teaser holds those two. With
        // no entity among them, only the fifth is added, because the teaser is still empty at the
        // last index.
        if (IsPlayerEntity(stack) || (i + 1 == awards.size() && teaser.empty())) teaser.push_back({stack, awards[i].icon});
    }
    // The teaser list is optional in the layout; without a blueprint it was not initialised in
    // OnCreated and must not be filled.
    if (rewardsTeaser.GetBlueprint() != nullptr) {
        rewardsTeaser.SetData(teaser);
        rewardsTeaser.ScrollToLast();
    }
}

// The sort key of a row, lowest first: -1 has points to collect, 0 was completed since the last
// record, 1 has a newly finished task, 2 is active, 3 is any other unfinished quest, 4 is
// completed and already seen. Without a record nothing counts as new, so a completed quest gets 4.
std::int32_t GameEventQuestScoringView::GetOrder(const configs::ExpeditionNodeGlobalQuest& quest) const {
    if (quest.GetUncollectedScoreAward() > 0) return -1;
    std::int32_t progress = 0;
    const configs::GlobalQuestStatus status = quests != nullptr ? quest.GetStatus(*quests, progress) : configs::GlobalQuestStatus::Locked;
    if (status == configs::GlobalQuestStatus::Completed) {
        return previousProgress.has_value() && !Seen(previousProgress, TaskFileId(quest, quest.TaskCount() - 1)) ? 0 : 4;
    }
    const std::int32_t done = quest.GetCompletedTasks();
    // Only the latest finished task is checked: with 2 of 3 done, it is the task at index 1.
    if (done > 0 && previousProgress.has_value() && !Seen(previousProgress, TaskFileId(quest, done - 1))) return 1;
    return status == configs::GlobalQuestStatus::Active ? 2 : 3;
}

// Matches by address, not by content, and counts null entries too. The result is therefore the
// position in the source's own list, which the claim request needs, and not the row's position
// after sorting.
std::int32_t GameEventQuestScoringView::FindTaskIndex(const configs::ExpeditionNodeGlobalQuest& quest) const {
    if (quests == nullptr) return -1;
    const auto& tasks = quests->GetTasks();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].get() == &quest) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::vector<std::shared_ptr<configs::ExpeditionNodeGlobalQuest>> GameEventQuestScoringView::OrderedTasks() const {
    std::vector<std::shared_ptr<configs::ExpeditionNodeGlobalQuest>> ordered;
    if (quests == nullptr) return ordered;
    for (const auto& quest : quests->GetTasks()) {
        if (quest != nullptr) ordered.push_back(quest);
    }
    std::vector<std::pair<std::int32_t, std::shared_ptr<configs::ExpeditionNodeGlobalQuest>>> keyed;
    // Each key is computed once, before sorting. The stable sort then keeps quests with equal keys
    // in the source's order, so keys 2, -1, 2 put the second quest first and leave the other two
    // as they were.
    for (auto& quest : ordered) keyed.emplace_back(GetOrder(*quest), quest);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) ordered[i] = keyed[i].second;
    return ordered;
}

void GameEventQuestScoringView::Refresh() {
    if (quests == nullptr) return;
    // The rows ask for their animations again: before the full opening only the last refresh's wait.
    if (!isFullyOpened) fullyOpenedAnimations.clear();
    // Filling the rows may add star animations to the waiting list, which is why the list is
    // cleared before this call and not after it.
    questList.SetData(OrderedTasks());
    RefreshQuestStarsAndDoAutoCollect(isFirstUpdate, quests->rewardCollectionMode() == configs::RewardCollectionMode::CollectAllRewards);
    isFirstUpdate = false;
    RefreshInactive();
}

// Updates the progress view and, in the mode that collects everything at once, starts the claim as
// soon as an award is reached.
void GameEventQuestScoringView::RefreshQuestStarsAndDoAutoCollect(bool firstUpdate, bool doAutoCollect) {
    if (quests == nullptr) return;
    if (ProgressView* view = progressView.Get()) view->SetAwards(*quests, firstUpdate);
    std::int32_t tier = 0;
    // One automatic claim at a time: each refresh while an award was reached used to queue one more.
    if (doAutoCollect && !claimQueued_ && quests->NextRewardAvailable(tier, false)) {
        // Set before the task starts, so a refresh during the delay or the request finds the claim
        // already queued. CollectAllRewards clears it when it ends.
        claimQueued_ = true;
        RunTask(CollectAllRewards(0.5f, nullptr));
    }
}

void GameEventQuestScoringView::RefreshInactive() {
    engine::core::SceneObject* mark = rewardNotification.Get();
    if (mark == nullptr || quests == nullptr) return;
    std::int32_t tier = 0;
    // An event decides about its mark itself; a node shows it when a next reward is available.
    mark->SetActive(eventQuests != nullptr ? eventQuests->NeedShowExclamationMark() : quests->NextRewardAvailable(tier, true));
}

// Plays what the rows had waiting, then records the finished tasks. The order matters: those
// animations were chosen against the old record, and after the update the same tasks count as
// seen.
void GameEventQuestScoringView::FullyOpened() {
    CommonGameEventWidget::FullyOpened();
    // The list is moved out before playing, so an animation callback that adds to the member
    // cannot disturb this loop.
    std::vector<std::function<void()>> waiting = std::move(fullyOpenedAnimations);
    fullyOpenedAnimations.clear();
    for (auto& play : waiting) play();
    if (quests == nullptr) return;
    std::vector<korv::FileId> seen;
    for (const auto& quest : quests->GetTasks()) {
        if (quest == nullptr) continue;
        std::int32_t progress = 0;
        const bool completed = quest->GetStatus(*quests, progress) == configs::GlobalQuestStatus::Completed;
        // A completed quest records all its tasks, whatever its completed count says. An
        // unfinished one with 2 tasks done records indexes 0 and 1; tasks without a node have no
        // id and are skipped.
        const std::int32_t count = completed ? quest->TaskCount() : quest->GetCompletedTasks();
        for (std::int32_t t = 0; t < count; ++t) {
            if (const auto id = TaskFileId(*quest, t)) seen.push_back(*id);
        }
    }
    const auto [item, file] = RecordKey();
    LastProgressElements::Set& stored = LastProgressElements::Get(item, file);
    stored.UpdateSet(seen);
    // From here on a refresh draws these tasks as plainly completed stars, and GetOrder no longer
    // moves their quests forward.
    previousProgress = stored.set;
}

// Claims what the source has to give and shows it in one of three ways: a decor reward gets its
// own screen, other rewards drop from `dropFrom` when that object still exists, and otherwise a
// box screen opens. An empty answer shows nothing.
DelayedTask GameEventQuestScoringView::CollectAllRewards(float delay, engine::core::SceneObject* dropFrom) {
    const engine::core::ObjectRef<GameEventQuestScoringView> self(this);
    const engine::core::ObjectRef<engine::core::SceneObject> from(dropFrom);
    // The next refresh may queue another claim once this one has ended, also when it failed.
    struct Unqueue {
        engine::core::ObjectRef<GameEventQuestScoringView> view;
        ~Unqueue() {
            if (GameEventQuestScoringView* alive = view.Get()) alive->claimQueued_ = false;
        }
    } unqueue{self};
    // Held by value across the awaits, so the source of the claim stays alive and unchanged even
    // if the board is closed or opened for another one meanwhile.
    const std::shared_ptr<configs::GameEventQuestScoringSystem> eventSource = eventQuests;
    const std::shared_ptr<configs::ENodeGlobalTasks> nodeSource = nodeQuests;
    if (eventSource == nullptr && nodeSource == nullptr) co_return;
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        // The lock spans the delay as well as the request, so the screen stays locked from the
        // moment the claim is queued. It is released before the rewards are shown, since those
        // screens need the player's input.
        const ScreenLockScope lock;
        if (delay > 0) co_await Await::GetAwaiter(delay);
        if (eventSource != nullptr) {
            auto request = std::make_shared<modules::GameEvents::ClaimReward>();
            request->component = eventSource;
            response = co_await *request;
        } else {
            auto request = std::make_shared<modules::Expedition::InteractWithNode>();
            request->node = nodeSource;
            // -1 is no task index: this claim is for the node as a whole, while
            // CollectIndividualTaskReward passes the index of one task.
            request->p = -1;
            response = co_await *request;
        }
    }
    if (response == nullptr || response->rewards.empty()) co_return;
    std::vector<configs::ItemStack> rewards = response->rewards;
    const auto decor = std::find_if(rewards.begin(), rewards.end(), IsPlayerDecor);
    if (decor != rewards.end()) {
        // Copied before the erase, which invalidates the iterator. Removing it from the list keeps
        // the decor from being shown both as the main reward and among the rest; a second decor
        // would stay in the list.
        const configs::ItemStack main = *decor;
        rewards.erase(decor);
        auto screen = std::make_shared<RewardScreen::RewardScreenData>(std::move(rewards));
        screen->header = std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward);
        screen->mainReward = main;
        screen->widget = RewardWidget::Decor;
        co_await screen->ShowScreen();
        co_return;
    }
    if (engine::core::SceneObject* origin = from.Get()) {
        RewardIcons::SpawnRewards(rewards, *origin, nullptr, RewardSpawnAnimation::Drop);
        co_return;
    }
    auto screen = std::make_shared<RewardScreen::RewardScreenData>(std::move(rewards));
    screen->header = std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward);
    screen->animation = RewardAnimation::Box;
    co_await screen->ShowScreen();
}

// Claims at once, without the automatic claim's delay, and redraws the progress view afterwards as
// an ordinary update. The board may have closed during the claim, so it is looked up again first.
korv::Task<void> GameEventQuestScoringView::ProgressBarClick(engine::core::SceneObject* element) {
    const engine::core::ObjectRef<GameEventQuestScoringView> self(this);
    co_await CollectAllRewards(0, element);
    GameEventQuestScoringView* alive = self.Get();
    if (alive == nullptr || alive->quests == nullptr) co_return;
    if (ProgressView* view = alive->progressView.Get()) view->SetAwards(*alive->quests, false);
}

// Claims one quest's points, then lets ticket icons fly to the board's target. The refresh
// normally waits for them to land, so the row keeps its old look while they are in the air.
korv::Task<void> GameEventQuestScoringView::CollectIndividualTaskReward(std::shared_ptr<configs::ExpeditionNodeGlobalQuest> quest,
                                                                       engine::core::SceneObject* sourceObject) {
    const engine::core::ObjectRef<GameEventQuestScoringView> self(this);
    const engine::core::ObjectRef<engine::core::SceneObject> from(sourceObject);
    if (quest == nullptr) co_return;
    // Looked up before the first await, while the quest is known to belong to the current list.
    const std::int32_t index = FindTaskIndex(*quest);
    std::shared_ptr<Inventory::RewardsResponse> response;
    if (eventQuests != nullptr) {
        auto request = std::make_shared<modules::GameEvents::InteractWithComponent>();
        request->component = eventQuests;
        request->p = index;
        response = co_await *request;
    } else if (nodeQuests != nullptr) {
        auto request = std::make_shared<modules::Expedition::InteractWithNode>();
        request->node = nodeQuests;
        request->p = index;
        response = co_await *request;
    } else {
        co_return;
    }
    // Both the board and the source object may be gone after the request. Without the board
    // nothing is left to do; without the source object only the redraw remains.
    GameEventQuestScoringView* alive = self.Get();
    if (alive == nullptr) co_return;
    engine::core::SceneObject* origin = from.Get();
    if (response != nullptr && !response->rewards.empty() && origin != nullptr) {
        RewardIcons::SpawnRewards(*response, *origin, RewardSpawnAnimation::Drop);
    }
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    const std::shared_ptr<Icon> ticket = global != nullptr ? global->icons.ticketIcon : nullptr;
    if (origin == nullptr || ticket == nullptr) {
        // Nothing to fly: the board redraws at once.
        alive->Refresh();
        co_return;
    }
    // Stands for the points in flight and reports how many references are left. It holds the board
    // weakly, so icons that land after the board has closed do nothing.
    auto fake = std::make_shared<ResourceFake>(
        [self](std::int32_t remaining) {
            if (GameEventQuestScoringView* board = self.Get()) board->OnResourceFakeArrived(remaining);
        },
        std::span<const configs::ItemStack>{});
    RewardIcons::SpawnGenericRewardIcons(*origin, SpriteReference(ticket->assetGuid), 6, alive->flyTargetDrop.Get(), RewardSpawnAnimation::InstantDrop, 0, fake);
}

void GameEventQuestScoringView::OnResourceFakeArrived(std::int32_t remainingRefs) {
    // Of the reports 2, 1 and 0 only the last one redraws, so the board refreshes once per flight
    // and not once per icon.
    if (remainingRefs == 0) Refresh();
}

void GameEventQuestScoringView::ShowMainPrizeHelp(engine::ui::UiRect* target) {
    if (quests == nullptr) return;
    const std::span<const configs::GameEventScoreAward> awards = quests->questsScoreAwards();
    if (awards.empty()) return;
    // The last entry of the ladder is taken as the main prize; the check above keeps back() away
    // from an empty list.
    AwardToolTip::Show(awards.back().awards, nullptr, target, TooltipPosition::Top);
}

void GameEventQuestScoringView::OnCreated() {
    questList.InitOnCreate();
    if (rewardsTeaser.GetBlueprint() != nullptr) rewardsTeaser.InitOnCreate();
}

// ---- One quest ----

void GameEventQuestScoringExerciseView::SetData(std::shared_ptr<configs::ExpeditionNodeGlobalQuest> quest) {
    // 1. A running collect ends here.
    if (engine::core::SceneObject* button = help.Get(); button != nullptr && helpCanvasGroup.Get() == nullptr) {
        // Found once and then reused, because a row is filled again at each refresh.
        helpCanvasGroup = button->Get<engine::ui::UiGroup>();
    }
    // Clearing the flag also tells a CollectClick still waiting for its claim that the row was
    // redrawn, so it no longer plays its animation over the new contents.
    if (collecting) {
        collecting = false;
        collectingAnim.Stop();
        resetAnimationsAnim.Reset();
    }
    // 2. The quest and its status.
    data = std::move(quest);
    GameEventQuestScoringView* board = owner();
    const configs::IGlobalQuests* source = board != nullptr ? board->quests : nullptr;
    if (data == nullptr || source == nullptr) return;
    SetIcon(scoreIcon, source->questsScoreIcon());
    scoreCount = data->scoreAward();
    std::int32_t current = 0;
    const configs::GlobalQuestStatus status = data->GetStatus(*source, current);
    // 3. A locked quest shows its locked group only.
    if (lockedGroup.Get() != nullptr) {
        ShowPart(lockedGroup, status == configs::GlobalQuestStatus::Locked);
        ShowPart(unlockedGroup, status != configs::GlobalQuestStatus::Locked);
        // The unlocked group is hidden at this point, so its contents need no update. A layout
        // without a locked group goes on and draws a locked quest like the others.
        if (status == configs::GlobalQuestStatus::Locked) return;
    }
    // 4. Text and progress. A quest without an icon shows none (an empty image is a blank box).
    const std::shared_ptr<Icon> questIcon = data->icon();
    SetIcon(icon, questIcon);
    ShowPart(icon, Icon::References(questIcon));
    if (LText* label = caption.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(data->GetText()));
    const bool showProgress = !(data->isSingularAction() && hideProgressOfSingleQuest);
    ShowPart(progressGroup, showProgress);
    if (LText* label = progress.Get(); label != nullptr && showProgress) {
        const std::int32_t total = data->total();
        // The count is capped for display: 7 of 5 reads as 5 of 5.
        label->SetText(GlobalKeys::Relative(static_cast<float>(std::min(current, total)), static_cast<float>(total)));
    }
    // 5. What there is to collect.
    bool toCollect = false;
    if (source->rewardCollectionMode() == configs::RewardCollectionMode::CollectIndividualTaskRewards) {
        const std::int32_t uncollected = data->GetUncollectedScoreAward();
        // In this mode a completed quest whose points are still uncollected is not finished yet:
        // it shows the collect group and no check until they are claimed.
        isFullyCompleted = status == configs::GlobalQuestStatus::Completed && uncollected < 1;
        toCollect = uncollected >= 1;
        if (toCollect) {
            SetIcon(collectScoreIcon, source->questsScoreIcon());
            if (LText* label = collectScore.Get()) label->SetText(korv::localization::LString::FromInt(uncollected));
        }
    } else {
        isFullyCompleted = status == configs::GlobalQuestStatus::Completed;
    }
    ShowPart(collectGroup, toCollect);
    // 6. The stars.
    if (starsContainer.Get() != nullptr) {
        const std::optional<std::vector<korv::FileId>>& seenSet = board->previousProgress;
        const std::int32_t tasks = data->TaskCount();
        const std::int32_t done = data->GetCompletedTasks();
        bool completionAnimated = false;
        bool allBeforeSeen = true;
        for (std::size_t i = 0; i < stars.size(); ++i) {
            Star& star = stars[i];
            const auto t = static_cast<std::int32_t>(i);
            engine::ui::SpriteImage* image = star.image.Get();
            ShowPart(image != nullptr ? &image->Owner() : nullptr, t < tasks);
            // Stars beyond the quest's task count were just hidden and take no part in the flags
            // below.
            if (t >= tasks) continue;
            const bool isDone = t < done;
            std::optional<korv::FileId> id;
            if (isDone) id = TaskFileId(*data, t);
            // Without any record every finished task counts as seen, so a board opened for the
            // first time plays no burst of old completions.
            const bool seen = isDone && (!seenSet.has_value() || Seen(seenSet, id));
            if (isDone && seen) {
                SetWithoutAnimation(star, starCompleted);
            } else if (isDone) {
                // Example with 4 tasks, 2 done and only the first seen: star 0 is set as
                // completed, star 1 plays its completion, star 2 plays its activation, and star 3
                // is set inactive.
                PlayOrScheduleAnim(star, star.completeAnim, starActive, starCompleted);
                completionAnimated = true;
            } else if (allBeforeSeen) {
                // The first unfinished star after finished ones that were all seen was already
                // active the last time, so it needs no animation.
                SetWithoutAnimation(star, starActive);
            } else {
                if (completionAnimated) {
                    PlayOrScheduleAnim(star, star.activateAnim, starInactive, starActive);
                } else {
                    SetWithoutAnimation(star, starInactive);
                }
                // Cleared so that only the star right after the newly completed ones is activated;
                // later stars stay inactive.
                completionAnimated = false;
            }
            allBeforeSeen = allBeforeSeen && isDone && seen;
        }
    }
    // 7. The check and the points.
    ShowPart(checkbox, isFullyCompleted);
    // Points to earn, points to collect and the check take turns: the score shows only while
    // nothing waits to be collected and the quest is not fully completed.
    const bool showScore = !toCollect && scoreCount >= 1 && !isFullyCompleted;
    ShowPart(scoreGroup, showScore);
    if (LText* label = score.Get(); label != nullptr && showScore) label->SetText(GlobalKeys::PlusValue[static_cast<float>(scoreCount)]);
    // 8. The hint.
    tutorial = isFullyCompleted ? nullptr : ExpeditionNodeExtensions::GetTutorial(data.get());
    ShowPart(help, !isFullyCompleted && tutorial != nullptr);
}

// Puts the old look on the base image and the new one on the overlay, then plays the change at
// once on an opened board or leaves it for FullyOpened. Without a board the sprites are set and
// nothing plays.
void GameEventQuestScoringExerciseView::PlayOrScheduleAnim(Star& star, UIAnimationReference& animation,
                                                           const std::shared_ptr<engine::render::Sprite>& prevState,
                                                           const std::shared_ptr<engine::render::Sprite>& newState) {
    SetSprite(star.image, prevState);
    SetSprite(star.imageNew, newState);
    if (engine::ui::SpriteImage* fresh = star.imageNew.Get()) fresh->Owner().SetActive(true);
    GameEventQuestScoringView* board = owner();
    if (board != nullptr && board->isFullyOpened) {
        (void)animation.Play();
    } else if (board != nullptr) {
        // The animation reference is copied into the callback, which therefore does not depend on
        // the star or the row still being there when it runs.
        board->fullyOpenedAnimations.push_back([clip = animation]() mutable { (void)clip.Play(); });
    }
}

// Also undoes what an earlier animation left behind, since a reused row may have its overlay
// visible or its star halfway through a change.
void GameEventQuestScoringExerciseView::SetWithoutAnimation(Star& star, const std::shared_ptr<engine::render::Sprite>& sprite) {
    SetSprite(star.image, sprite);
    if (engine::ui::SpriteImage* fresh = star.imageNew.Get()) fresh->Owner().SetActive(false);
    star.resetAnim.Reset();
}

// Claims the row's points and then plays its completion. The flag is set before the first await,
// so a second tap during the claim sends no second request.
korv::Task<void> GameEventQuestScoringExerciseView::CollectClick() {
    if (collecting) co_return;
    collecting = true;
    const engine::core::ObjectRef<GameEventQuestScoringExerciseView> self(this);
    GameEventQuestScoringView* board = owner();
    if (board == nullptr) co_return;
    engine::ui::SpriteImage* from = collectScoreIcon.Get();
    co_await board->CollectIndividualTaskReward(data, from != nullptr ? &from->Owner() : nullptr);
    GameEventQuestScoringExerciseView* alive = self.Get();
    // The row may be gone, or SetData may have filled it anew during the claim and cleared the
    // flag; in both cases the animation no longer fits.
    if (alive == nullptr || !alive->collecting || alive->data == nullptr) co_return;
    // Chosen by the state after the claim: 2 of 3 tasks done plays the animation with a next task,
    // 3 of 3 the final one.
    UIAnimationReference& anim = alive->data->GetCompletedTasks() < alive->data->TaskCount() ? alive->completeHasNextAnim : alive->completeFullAnim;
    alive->collectingAnim = anim.Play();
}

void GameEventQuestScoringExerciseView::Help() {
    if (tutorial == nullptr) return;
    engine::core::SceneObject* button = help.Get();
    AwaitableExtensions::Eat(QuestGuidance::ShowHintOnButton(button != nullptr ? button->Get<engine::ui::UiRect>() : nullptr, nullptr,
                                                             tutorial, QuestTutorialContext::Quest));
}

// The handlers capture the bare `this`, so the listeners are members of the row and are bound once
// at creation.
void GameEventQuestScoringExerciseView::OnCreated() {
    collectClick_.Listen(collectButton, [this] { RunLogged(CollectClick()); });
    helpClick_.Listen(help, [this] { Help(); });
}

// ---- Registration ----

void RegisterGameEventQuestScoringTypes(engine::content::ContentTypes& types) {
    types.Component<GameEventQuestScoringView>("GameEventQuestScoringView");
    types.Component<GameEventQuestScoringExerciseView>("GameEventQuestScoringExerciseView");
    types.Component<RewardsTeaserView>("RewardsTeaserView");
}

// Gives the expedition code a way to open a board inside a node's screen without knowing the
// board's type. The result's `refresh` is set only when a board was found and a node was given.
void InstallQuestScoringView() {
    ExpeditionServices::Current().openQuestScoringView = [](engine::core::SceneObject* place,
                                                            const std::shared_ptr<configs::ENodeGlobalTasks>& node) {
        ExpeditionServices::QuestScoringView opened;
        GameEventQuestScoringView* board = place != nullptr ? place->FindInChildren<GameEventQuestScoringView>(true) : nullptr;
        if (board == nullptr || node == nullptr) return opened;
        // The order is required: the source first, then the rows that read it, then the full
        // opening that plays what those rows have queued.
        board->StandAloneOpen(node);
        board->Refresh();
        // The node's screen is open once the board is filled: its full opening plays the rows'
        // animations and records what the player has seen (no event screen tells it otherwise).
        board->FullyOpened();
        const engine::core::ObjectRef<GameEventQuestScoringView> held(board);
        // The callback holds the board weakly, so a refresh requested after the node's screen has
        // closed does nothing.
        opened.refresh = [held] {
            if (GameEventQuestScoringView* alive = held.Get()) alive->Refresh();
        };
        return opened;
    };
}

}  // namespace tamrows::client
