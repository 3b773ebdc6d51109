/*
 * Connects three parts of a running event to the client: the leaderboard place query, the
 * side-list entry of the extra reward line and the stepping of the offer chain. The leaderboard
 * and offer chain parts subscribe in their constructors, and a flag mutes the call that arrives
 * during subscribing. The extra reward line registers in a separate call, because it needs a
 * shared pointer to itself. The callbacks capture a plain `this`, so Dispose has to run before a
 * part is destroyed.
 */
#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_reward_lines.h"
#include "client/features/events/core/game_event_subsystem.h"
#include "client/features/events/core/game_event_system.h"
#include "client/features/events/core/leaderboard_client_utility.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/kernel/game_callbacks.h"
#include "client/visuals/content/global_content.h"
#include "client/world/world_controller.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// Awaits the place query; its failure stays with the place cache and is not reported here.
korv::Task<void> LeaderboardSubsystemQuietly(korv::Task<std::int32_t> query) {
    // The await sits inside the try, so a std::exception from the query ends here and the task
    // handed to Eat completes normally.
    try {
        (void)co_await query;
    } catch (const std::exception&) {
    }
}

}  // namespace

// Leaderboard -----------------------------------------------------------------------------------

GameEventLeaderboardSubsystem::GameEventLeaderboardSubsystem(GameEventBehaviour& behaviour,
                                                             std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> leaderboards,
                                                             bool initial)
    : GameEventSubsystem(behaviour), leaderboards(std::move(leaderboards)) {
    // Kept as a member because Dispose has to pass the same delegate to RemoveSceneChanged.
    sceneChanged_ = Delegate<GameScene*>([this](GameScene* scene) {
        if (!subscribing_) OnSceneChanged(scene);
    });
    if (WorldController* world = WorldController::Instance()) {
        // The controller calls a new listener at once with the current scene; the query of an
        // event already running follows below, one of a new event waits for the next scene.
        subscribing_ = true;
        world->AddSceneChanged(sceneChanged_);
        subscribing_ = false;
    }
    // Runs even without a world controller; in that case no scene switch will repeat the query.
    if (!initial) QueryPossibleLeaderboardChanges();
}

void GameEventLeaderboardSubsystem::Dispose() {
    if (WorldController* world = WorldController::Instance()) world->RemoveSceneChanged(sceneChanged_);
}

void GameEventLeaderboardSubsystem::QueryPossibleLeaderboardChanges() {
    if (leaderboards == nullptr) return;
    AwaitableExtensions::Eat(LeaderboardSubsystemQuietly(LeaderboardClientUtility::GetCurrentPlace(leaderboards)));
}

void GameEventLeaderboardSubsystem::OnSceneChanged(GameScene*) {
    if (leaderboards != nullptr) QueryPossibleLeaderboardChanges();
}

// Extra reward line ----------------------------------------------------------------------------

GameEventExtraRewardLine::GameEventExtraRewardLine(GameEventBehaviour& behaviour,
                                                   std::shared_ptr<configs::GameEventTokenScoringSystem> scoring)
    : GameEventSubsystem(behaviour), scoring(std::move(scoring)) {}

// shared_from_this throws while no shared pointer holds the object, so this can't be done in the
// constructor.
void GameEventExtraRewardLine::AddToSideList() {
    if (inSideList_) return;
    // Set before the call out, so a nested call returns at the check above instead of adding the
    // entry twice.
    inSideList_ = true;
    WorldObjectServices::Current().addTemporaryEvent(shared_from_this());
}

// Must run while a shared pointer still holds the line, since removal passes shared_from_this too;
// a destructor would be too late. A second call, or one without a prior AddToSideList, does
// nothing.
void GameEventExtraRewardLine::Dispose() {
    if (!inSideList_) return;
    inSideList_ = false;
    WorldObjectServices::Current().removeTemporaryEvent(shared_from_this());
}

// Null means no icon yet: the content isn't loaded, the reference is unset, or the load is
// unfinished or failed. None of these is remembered, so the next call tries again.
std::shared_ptr<engine::render::Sprite> GameEventExtraRewardLine::icon() const {
    if (iconSprite_ != nullptr) return iconSprite_;
    const GlobalContent* content = GlobalContent::Loaded();
    const std::shared_ptr<Icon> reference = content != nullptr ? content->gameEventExtraTokenOfferIcon : nullptr;
    if (reference != nullptr && reference->IsSet()) {
        // The load is not awaited. A result is taken only if the task is already complete, and the
        // fault check comes first so that a failed load leaves the icon null.
        korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(reference->assetGuid).Load(true);
        if (load.IsCompleted() && !load.IsFaulted()) iconSprite_ = load.GetResult();
    }
    return iconSprite_;
}

void GameEventExtraRewardLine::Click() { AwaitableExtensions::Eat(IconClick()); }

// Reads the progress record directly, so `behaviour.progress` must be set whenever the side list
// asks for the time.
korv::Timestamp GameEventExtraRewardLine::startTime() const { return behaviour.progress->timeStart; }

korv::Timestamp GameEventExtraRewardLine::endTime() const { return behaviour.timeEnd(); }

bool GameEventExtraRewardLine::exclamationMark() const { return scoring != nullptr && scoring->HasUncollectedRewards(); }

configs::TemporaryEventListTarget GameEventExtraRewardLine::listTarget() const { return configs::TemporaryEventListTarget::RightList; }

// Without a scoring system no screen opens and the caller gets a finished task to await.
korv::Task<void> GameEventExtraRewardLine::IconClick() {
    if (scoring == nullptr) return korv::Task<void>::Completed();
    return GameEventExtraRewardLineScreen::Show(scoring).CloseTask();
}

// Offer chain ----------------------------------------------------------------------------------

GameEventOfferChainSystem::GameEventOfferChainSystem(GameEventBehaviour& behaviour, std::shared_ptr<configs::GameEventOfferChain> offerChain,
                                                     const configs::OfferChainConfig* chain)
    : GameEventSubsystem(behaviour), offerChain(std::move(offerChain)), chain(chain) {
    // One action serves both the timer and the node wait, so either of them firing runs the same
    // step.
    refreshAction_ = Action([this] { RefreshStatus(); });
    nextUpdateTimer.callback = refreshAction_;
    // No step at creation: the module's first change runs one (the subscription's own call at once
    // is skipped).
    subscribing_ = true;
    gameEventsChanged_ = korv::Module<modules::GameEvents>::Changed(
        [this] {
            if (!subscribing_) RefreshStatus();
        },
        "GameEventOfferChainSystem.RefreshStatus");
    subscribing_ = false;
}

// Releases all three sources that can start a step: the node wait, the timer and the module
// subscription.
void GameEventOfferChainSystem::Dispose() {
    nodeAwait.UnregisterCallback();
    nodeAwait = CallbackToken();
    nextUpdateTimer.Unschedule();
    gameEventsChanged_.Reset();
}

void GameEventOfferChainSystem::RefreshStatus() {
    // A step can cause a callback before it returns, for instance when its request changes the
    // module; that nested call is dropped.
    if (refreshInProgress_) return;
    refreshInProgress_ = true;
    // Clears the flag on every exit, the early returns and exceptions included. Without it, one
    // early return would block all later steps.
    struct ClearGuard {
        bool& flag;
        ~ClearGuard() { flag = false; }
    } clearGuard{refreshInProgress_};

    configs::GameEventOfferChainProgress* progress = nullptr;
    if (offerChain == nullptr || !offerChain->TryGetProgress(progress) || progress == nullptr) return;
    // A null start time or a negative state id means there is no step to take, so nothing is
    // armed.
    if (progress->startTimer.IsNull() || progress->stateId < 0) return;
    // The due time is checked before any node, so a future step only arms the timer, which calls
    // back here.
    if (!progress->startTimer.Passed()) {
        nextUpdateTimer.Schedule(progress->startTimer);
        return;
    }
    const configs::ExpeditionNode* node = nullptr;
    const configs::OfferChainConfig::OfferChainState* state = chain != nullptr ? chain->GetState(progress->stateId) : nullptr;
    const auto& nodes = offerChain->progressionNodes;
    if (state != nullptr && state->progression >= 1 && !nodes.empty()) {
        // `progression` counts from 1 and is capped at the last node. With 3 nodes, 1 gives index
        // 0, 3 gives index 2, and 5 gives min(4, 2) = 2. The checks above keep both subtractions
        // from wrapping below zero.
        const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(state->progression - 1), nodes.size() - 1);
        node = nodes[index].get();
    }
    // No node means no condition: a null `chain`, an unknown state, a progression below 1 or an
    // empty node list all lead straight to the request.
    if (node == nullptr || IsExpeditionNodeCompleted(node)) {
        auto request = std::make_shared<modules::GameEvents::InteractWithComponent>();
        request->component = offerChain;
        korv::RequestClientExtensions::Run(*request);
        return;
    }
    // Drops the earlier wait first, so repeated steps on an uncompleted node don't pile up
    // callbacks.
    nodeAwait.UnregisterCallback();
    nodeAwait = CallbackToken();
    // Without GameCallbacks the token stays empty, and the next step then comes from a module
    // change.
    if (GameCallbacks* callbacks = GameCallbacks::Instance()) nodeAwait = callbacks->WaitForNodeCompleted(node, refreshAction_);
}

}  // namespace tamrows::client
