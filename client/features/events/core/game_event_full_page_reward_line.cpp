/*
 * Binds an event's ladder of award lines to a progress widget and collects reached lines without a
 * tap. OnOpen picks the scoring system and raises the opening priority. Refresh then redraws the
 * ladder, queues CollectReward when a line is claimable and writes the next threshold. Refresh and
 * CollectReward do nothing until OnOpen has found a system, and collectionQueued_ is the state
 * they share to keep collections from piling up.
 */
#include "client/features/events/core/game_event_full_page_reward_line.h"

#include <algorithm>
#include <utility>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/core/object_ref.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client {

korv::localization::StaticKeyClass GameEventFullPageRewardLine::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "GameEventFullPageRewardLine";
    type.fields = {korv::localization::StaticKeyField::Key("NextReward", NextReward)};
    return type;
}

void GameEventFullPageRewardLine::OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) {
    const configs::GameEventData* data = gameEvent != nullptr ? gameEvent->data.get() : nullptr;
    // A null event or null data gives null here, which also drops the system of an earlier
    // opening.
    scoringSystem = data != nullptr ? data->GetScoringSystem<configs::GameEventTieredScoringSystem>(systemType) : nullptr;
    // The priority is only ever raised, so a higher one already in the argument survives. A widget
    // without a system still reports Normal, as this comes before the null check.
    openPriority = std::max(openPriority, OpenPriority::Normal);
    if (scoringSystem == nullptr) return;
    CommonGameEventWidget::OnOpen(std::move(gameEvent), openPriority);
    std::int32_t tier = 0;
    if (scoringSystem->NextRewardAvailable(tier, false)) openPriority = std::max(openPriority, OpenPriority::UnclaimedReward);
}

void GameEventFullPageRewardLine::Refresh() {
    if (scoringSystem == nullptr) return;
    // 1. The ladder.
    if (ProgressView* view = progressView.Get()) view->SetAwards(*scoringSystem);
    // 2. A reached line is collected through the screen's task sequence; one collection at a time
    // (each refresh used to queue one more, and the later ones claimed nothing).
    std::int32_t tier = 0;
    if (!collectionQueued_ && scoringSystem->NextRewardAvailable(tier, false)) {
        // Set before the task is handed over, so a refresh that comes while it waits or runs
        // queues nothing.
        collectionQueued_ = true;
        RunTask(CollectReward());
    }
    // 3. The next line's threshold against the score.
    if (LText* label = nextRewardInfo.Get()) {
        const std::span<const configs::GameEventScoreAward> lines = scoringSystem->allAwards();
        if (!lines.empty()) {
            // The level is clamped to a valid index: with 5 lines, level 2 shows lines[2] and
            // level 5 stays on lines[4]. The empty check above keeps size() - 1 from wrapping.
            const std::size_t next = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, scoringSystem->level())), lines.size() - 1);
            label->SetText(NextReward(scoringSystem->currentScore(), lines[next].score));
        }
    }
}

DelayedTask GameEventFullPageRewardLine::CollectReward() {
    const engine::core::ObjectRef<GameEventFullPageRewardLine> self(this);
    // The next refresh may queue another collection once this one has ended, also when it failed.
    struct Unqueue {
        engine::core::ObjectRef<GameEventFullPageRewardLine> widget;
        // Runs on each way out of the coroutine; the widget may be destroyed by then, so it is
        // looked up again through the reference.
        ~Unqueue() {
            if (GameEventFullPageRewardLine* alive = widget.Get()) alive->collectionQueued_ = false;
        }
    } unqueue{self};
    if (scoringSystem == nullptr) co_return;
    auto request = std::make_shared<modules::GameEvents::ClaimReward>();
    request->component = scoringSystem;
    // After this wait only locals are used, because the widget may be gone when the answer comes.
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    if (response == nullptr || response->rewards.empty()) co_return;
    auto reward = std::make_shared<RewardScreen::RewardScreenData>(response->rewards);
    reward->header = std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward);
    reward->animation = RewardAnimation::Box;
    // Waiting here keeps the flag set while the reward screen is open, so no refresh behind it
    // queues another collection.
    co_await reward->ShowScreen();
}

void RegisterFullPageRewardLineTypes(engine::content::ContentTypes& types) {
    types.Component<GameEventFullPageRewardLine>("GameEventFullPageRewardLine");
}

}  // namespace tamrows::client
