/*
 * Watches a list of exercises and a deadline for one node. Module changes lead to CheckChanges,
 * which compares exercise progress with the last counts and either queues the popup or raises a
 * throttled notice. Record updates start the node, arm the timer or complete it once the time has
 * passed. Taken prizes are bits of the record's progress value, and collecting one is itself a
 * completion request carrying the exercise's index.
 */
#include "client/features/expeditions/behaviours/expedition_task_action.h"

#include <utility>

#include "client/features/expeditions/screens/task_action_screen.h"
#include "client/kernel/engine_seams.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {

namespace {

// The expedition of the loaded scene, or none.
std::shared_ptr<configs::ExpeditionData> CurrentSceneExpedition() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return korv::Module<modules::Scenes>::InstanceReadonly().GetCurrentSceneExpedition();
}

}  // namespace

ExpeditionTaskAction::ExpeditionTaskAction(std::shared_ptr<configs::ENodeTaskAction> node) : taskAction(std::move(node)) {
    expeditionChanged_ = korv::Module<modules::Expedition>::Changed([this] { CheckChanges(); }, "ExpeditionTaskAction");
}

ExpeditionTaskAction::~ExpeditionTaskAction() = default;

// The subscription goes first, so module changes no longer reach CheckChanges while the base
// stops.
void ExpeditionTaskAction::Stop() {
    expeditionChanged_.Reset();
    registration_.Release();
    ExpeditionBehaviour::Stop();
}

void ExpeditionTaskAction::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    ExpeditionBehaviour::UpdateProgress(std::move(nodeProgress));
    // Delivers the popup that the constructor's check could not queue. The flag is cleared first,
    // so it is queued once.
    if (popupPending_) {
        popupPending_ = false;
        if (const auto self = Shared()) AutoScreens::ShowLater(self, true, false);
    }
    const std::shared_ptr<configs::ExpeditionNodeProgress>& record = progress();
    if (record == nullptr) {
        std::shared_ptr<modules::Expedition::StartNode> start;
        SendStartRequest(start);
        return;
    }
    // A record without a deadline neither completes by time nor arms the timer.
    if (record->t.IsNull()) return;
    if (record->t.Passed()) {
        std::shared_ptr<modules::Expedition::CompleteNode> request;
        SendCompleteRequest(request, -3, 0);
        return;
    }
    completionTimer.Reschedule(record->t);
}

void ExpeditionTaskAction::TimerCompleted() {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    SendCompleteRequest(request, -3, 0);
}

void ExpeditionTaskAction::OnClick() {
    if (IsCompleted()) return;
    if (const auto self = Shared()) (void)TaskActionScreen::Show(self);
}

// The local shared pointer lives in the coroutine frame and keeps the behaviour alive until the
// screen closes.
korv::Task<void> ExpeditionTaskAction::ShowScreen() {
    const auto self = Shared();
    if (self == nullptr || IsCompleted()) co_return;
    co_await TaskActionScreen::Show(self).CloseTask();
}

// Bit i of p marks prize i: p = 5 (binary 101) means prizes 0 and 2 are taken and 1 is not. The
// range check keeps the shift within 32 bits, and the unsigned cast keeps the sign out of it.
bool ExpeditionTaskAction::IsPrizeTaken(std::int32_t index) const {
    if (progress() == nullptr || index < 0 || index >= 32) return false;
    return (static_cast<std::uint32_t>(progress()->p) >> index & 1u) != 0;
}

// Needs a record and every exercise's bit set; with an empty exercise list the record alone is
// enough.
bool ExpeditionTaskAction::CanCollectMainReward() const {
    if (IsCompleted() || progress() == nullptr) return false;
    for (std::size_t i = 0; i < taskAction->exercises.size(); ++i) {
        if (!IsPrizeTaken(static_cast<std::int32_t>(i))) return false;
    }
    return true;
}

// True when there is something to collect: a completed exercise whose prize is not taken, or else
// the main reward.
bool ExpeditionTaskAction::CanComplete() const {
    for (std::size_t i = 0; i < taskAction->exercises.size(); ++i) {
        const std::shared_ptr<configs::ExpeditionNode>& exercise = taskAction->exercises[i];
        if (exercise == nullptr || !exercise->completed()) continue;
        if (progress() == nullptr || !IsPrizeTaken(static_cast<std::int32_t>(i))) return true;
    }
    return CanCollectMainReward();
}

korv::Timestamp ExpeditionTaskAction::finishTime() const { return progress() != nullptr ? progress()->t : korv::Timestamp(); }

void ExpeditionTaskAction::CheckChanges() {
    if (IsCompleted()) return;
    const bool hadCounts = counts.has_value();
    const std::vector<std::shared_ptr<configs::ExpeditionNode>>& list = taskAction->exercises;
    // Counts start at zero, so progress already made shows up as a rise on the first check. That
    // check may queue the popup but raises no notice.
    if (!hadCounts) counts.emplace(list.size(), 0);
    bool anyChange = false;
    bool freshCompletion = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == nullptr) continue;
        const std::int32_t shown = list[i]->GetProgress();
        // Only rises are stored. After a count of 3, a drop to 2 and a return to 3 announce
        // nothing; 4 does.
        if (shown <= (*counts)[i]) continue;
        (*counts)[i] = shown;
        anyChange = true;
        if (shown >= list[i]->total() && !IsPrizeTaken(static_cast<std::int32_t>(i))) freshCompletion = true;
    }
    if (freshCompletion) {
        const std::shared_ptr<configs::ExpeditionData> here = CurrentSceneExpedition();
        // The popup is queued only while the loaded scene belongs to this node's expedition;
        // elsewhere a fresh completion falls through to the ordinary notice.
        if (here != nullptr && here.get() == taskAction->owner()) {
            if (const auto self = Shared()) {
                AutoScreens::ShowLater(self, true, false);
            } else {
                // The first check runs inside the constructor, before anything owns the behaviour.
                popupPending_ = true;
            }
            return;
        }
    }
    if (!hadCounts || !anyChange) return;
    const float now = Engine::Clock().time();
    // A rise inside the interval is already stored in the counts, so it is not announced later by
    // itself.
    if (now < nextUpdateShowTime) return;
    nextUpdateShowTime = now + NoticeInterval;
    changed_.Invoke(true);
}

void ExpeditionTaskAction::CollectReward(std::int32_t index, std::function<void()> callback) {
    RunLogged(Collect(index, std::move(callback)));
}

// A refused request ends here without a reward screen or the callback. Index and callback are
// taken by value so they survive the wait.
korv::Task<void> ExpeditionTaskAction::Collect(std::int32_t index, std::function<void()> callback) {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    if (!SendCompleteRequest(request, index, 0)) co_return;
    // The behaviour may stop once the answer completes the node: only locals after the wait.
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    const std::vector<configs::ItemStack> rewards = response != nullptr ? response->rewards : std::vector<configs::ItemStack>();
    (void)RewardScreen::Show(rewards, std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr, RewardAnimation::Box,
                             nullptr, false);
    // Runs once the reward screen has been opened, without waiting for it to close.
    if (callback) callback();
}

}  // namespace tamrows::client
