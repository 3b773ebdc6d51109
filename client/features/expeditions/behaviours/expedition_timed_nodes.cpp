/*
 * Ties expedition nodes to the clock: window edges, an end time and a listing in the HUD each
 * follow from the times in the node's progress record. UpdateProgress is the common path: a
 * window-edge wait calls it again with the module's record, the timer arms itself there, and the
 * social bonus adds itself to the side list there. Each class does its own part and hands over to
 * its base, so the order of the base call matters in every override. The social bonus also has a
 * path started by the player, from the icon click through the join screen to the completion and
 * the reward.
 */
#include "client/features/expeditions/behaviours/expedition_timed_nodes.h"

#include <utility>
#include <vector>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_provider.h"
#include "client/kernel/game_callbacks.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/economy/global_keys.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {

// A zero duration means that edge is not set and gets no wait. With a start at 12:00:00,
// canCompleteAfter of 60 s and canCompleteBefore of 300 s, the waits fall at 12:01:01 and
// 12:04:59, both inside the window.
ExpeditionTimedServerLogic::ExpeditionTimedServerLogic(std::shared_ptr<configs::ENodeAbstractTimedServerLogic> node)
    : ExpeditionServerLogic(node) {
    const std::shared_ptr<configs::ExpeditionNodeProgress> record = progress();
    const korv::Timestamp start = record != nullptr ? record->t : korv::Timestamp::Now();
    if (node->canCompleteBefore != korv::Duration::Zero) {
        Wait(start + node->canCompleteBefore - korv::Duration::Seconds(1), beforeEdge_);
    }
    if (node->canCompleteAfter != korv::Duration::Zero) {
        Wait(start + node->canCompleteAfter + korv::Duration::Seconds(1), afterEdge_);
    }
}

ExpeditionTimedServerLogic::~ExpeditionTimedServerLogic() { CancelWaits(); }

void ExpeditionTimedServerLogic::Wait(korv::Timestamp at, CallbackToken& token) {
    GameCallbacks* callbacks = GameCallbacks::Instance();
    // Without a GameCallbacks instance the token stays empty, so pendingWaits does not count this
    // edge and nothing fires for it.
    if (callbacks == nullptr) return;
    // The token is a member: the wait is removed before this behaviour goes.
    token = callbacks->WaitForTime(at, Action([this, &token] {
        // Emptied before the update, so pendingWaits no longer counts the wait that has just fired
        // while the update runs.
        token = CallbackToken();
        UpdateProgress(progress());
    }));
}

// Runs from both Stop and the destructor, so it must bear a second call; the tokens are then
// already empty.
void ExpeditionTimedServerLogic::CancelWaits() {
    beforeEdge_.UnregisterCallback();
    afterEdge_.UnregisterCallback();
    beforeEdge_ = CallbackToken();
    afterEdge_ = CallbackToken();
}

int ExpeditionTimedServerLogic::pendingWaits() const { return (beforeEdge_.empty() ? 0 : 1) + (afterEdge_.empty() ? 0 : 1); }

void ExpeditionTimedServerLogic::Stop() {
    CancelWaits();
    ExpeditionServerLogic::Stop();
}

void ExpeditionTimer::Stop() {
    if (timer_) timer_->Unschedule();
    ExpeditionServerLogic::Stop();
}

void ExpeditionTimer::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    if (nodeProgress != nullptr && !nodeProgress->t.Passed()) {
        // Created at the first future end time and reused by later updates, so there is at most
        // one timer per behaviour.
        if (!timer_) timer_.emplace(Action([this] { SendPlainCompletion(); }));
        timer_->Schedule(nodeProgress->t);
    }
    // The base update comes last because it takes the pointer by move, and t is read from it
    // above.
    ExpeditionServerLogic::UpdateProgress(std::move(nodeProgress));
}

std::shared_ptr<ITemporaryEvent> ExpeditionSocialBonusBehaviour::Entry() {
    return SharedAs<ExpeditionSocialBonusBehaviour>();
}

void ExpeditionSocialBonusBehaviour::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    // Noted before the move below, which leaves nodeProgress empty.
    const bool hasRecord = nodeProgress != nullptr;
    ExpeditionTimer::UpdateProgress(std::move(nodeProgress));
    // Asked after the timer's update, so a node that is completed by then is not listed.
    if (!hasRecord || korv::BuildVersion::Chinese || IsCompleted()) return;
    listed_ = true;
    WorldObjectServices::Current().addTemporaryEvent(Entry());
}

void ExpeditionSocialBonusBehaviour::Stop() {
    ExpeditionTimer::Stop();
    // Only an entry that UpdateProgress added is removed, and a second Stop leaves the side list
    // alone.
    if (!listed_) return;
    listed_ = false;
    WorldObjectServices::Current().removeTemporaryEvent(Entry());
}

std::shared_ptr<engine::render::Sprite> ExpeditionSocialBonusBehaviour::icon() const {
    const std::shared_ptr<Icon> own = socialBonus->icon();
    if (!Icon::References(own)) return nullptr;
    korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(own->assetGuid).Load(true);
    // The icon is read without waiting: a load that is unfinished or failed gives null, and
    // GetResult is reached only with a sprite load that has ended well.
    if (!load.IsCompleted() || load.IsFaulted()) return nullptr;
    return load.GetResult();
}

korv::Timestamp ExpeditionSocialBonusBehaviour::startTime() const {
    const std::shared_ptr<configs::ExpeditionNodeProgress>& record = ExpeditionBehaviour::progress();
    // The record holds only the end, so the start is counted back: t at 18:00 with a duration of 2
    // h gives 16:00.
    return record != nullptr ? record->t - socialBonus->duration : korv::Timestamp();
}

korv::Timestamp ExpeditionSocialBonusBehaviour::endTime() const {
    const std::shared_ptr<configs::ExpeditionNodeProgress>& record = ExpeditionBehaviour::progress();
    return record != nullptr ? record->t : korv::Timestamp();
}

void ExpeditionSocialBonusBehaviour::Click() { AwaitableExtensions::Eat(IconClick()); }

korv::Task<void> ExpeditionSocialBonusBehaviour::IconClick() {
    // Copies: the behaviour may stop while the screens are awaited.
    const configs::ItemStack reward = socialBonus->reward;
    // Holds the behaviour alive across the awaits; after the first one only self and the copied
    // reward are used.
    const std::shared_ptr<ExpeditionSocialBonusBehaviour> self = SharedAs<ExpeditionSocialBonusBehaviour>();
    const bool joined = co_await ExpeditionServices::Current().showJoinPageScreen(reward);
    if (!joined) co_return;
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    // The request is filled in by this call and is awaited only when the call accepted it. An
    // exception from that await leaves the coroutine before the reward screen is built.
    if (!self->SendCompleteRequest(request, 0, 0)) co_return;
    (void)co_await *request;
    std::vector<configs::ItemStack> rewards(1, reward);
    korv::localization::LStringPtr title = std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward);
    korv::Task<RewardScreen*> opening = RewardScreen::Show(std::move(rewards), std::move(title), nullptr, RewardAnimation::Box).ShowTask();
    (void)co_await opening;
}

}  // namespace tamrows::client
