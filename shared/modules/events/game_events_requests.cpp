// The requests of the GameEvents module: starting and completing runs, the parallel start, the
// player actions handed to the event and component rules, the tutorial marks and the leaderboard
// queries.

#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/events/game_events.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::GameEventProgress;
using configs::GameEventProgressState;

namespace {

// A null pointer becomes a NullReferenceException naming the absent argument, such as "The request
// names no start-up", before the caller can dereference it. The result refers into the object the
// shared pointer owns, so that pointer has to outlive it.
template <class T>
const T& Require(const std::shared_ptr<T>& config, const char* what) {
    if (!config) throw korv::NullReferenceException(std::string("The request names no ") + what);
    return *config;
}

}  // namespace

void GameEvents::StartGameEvent::Process(GameEvents& module) {
    const configs::GameEventStartup& config = Require(startup, "start-up");
    // An admin start-up skips the availability check and nothing else: IsStartupPossible below
    // still decides for both kinds.
    if (!dynamic_cast<const configs::AdminGameEventStartup*>(&config)) SharedUtils::ThrowIfNotAvailible(&config);
    if (!module.IsStartupPossible(config)) Fail("Event cannot be relaunched");
    module.DoStartGameEvent(config, configs::StartGameEventType::NormalStart, startParameters.get(), nullptr);
}

// Completes an active event in a fixed order: the components, the event itself, the state change,
// the conversion statistic, and last the reset of extra and comps. The completion calls receive
// the record before that reset, so it cannot move up.
korv::Task<void> GameEvents::StopGameEvent::Process(GameEvents& module, GameEventCompletionResponse& response) {
    // A local copy of the pointer keeps the config alive while the coroutine is suspended in a
    // component.
    const std::shared_ptr<configs::GameEventData> config = gameEvent;
    module.RequireActive(config.get());
    // The record is held across the components' awaits; the collection keeps the same object.
    std::shared_ptr<GameEventProgress> record;
    module.events.TryGetValue(config->itemId, record);
    for (const auto& component : config->elements) {
        if (component) co_await component->EventCompleted(*record, response);
    }
    config->EventCompleted(*record, response);
    record->state = GameEventProgressState::Completed;
    // Sent when at least one side of the exchange is non-empty, so a completion that converted
    // nothing leaves no statistic.
    if (!response.exchangeFrom.empty() || !response.exchangeTo.empty()) {
        StatEvent("ResourceConversion")
            .FieldForAdmin("from", response.exchangeFrom)
            .FieldForAdmin("to", response.exchangeTo)
            .SetItem(config->itemId)
            .Send();
    }
    record->extra = korv::AnyObjectWrapper();
    record->comps.Clear();
}

void GameEvents::StartParallelEvent::Process(GameEvents& module, StartParallelEventResponse& response) {
    // Without a source the record is null, and the dynamic_cast of a null pointer gives null too,
    // so the one condition below covers a missing source, a missing record and an event of another
    // kind.
    GameEventProgress* record = source ? module.GetProgress(*source) : nullptr;
    const auto* timepressing = dynamic_cast<const configs::TimepressingExpeditionEventData*>(source.get());
    if (!record || !timepressing || !timepressing->CanStartParallelEvent(*record)) Fail("Unable to start parallel event");
    const std::shared_ptr<configs::GameEventStartup> from = source->GetStartup(*record);
    response.startedGameEvent = module.TryStartParallelEvent(configs::StartGameEventType::ParallelStart, from.get());
}

void GameEvents::UpdateEvent::Process(GameEvents& module) {
    GameEventProgress& record = module.RequireActive(gameEvent.get());
    gameEvent->UpdateEvent(record);
}

void GameEvents::Interact::Process(GameEvents& module, Inventory::RewardsResponse&) {
    GameEventProgress& record = module.RequireActive(gameEvent.get());
    configs::Interact arguments;
    arguments.gameEvent = gameEvent;
    arguments.action = action;
    arguments.p = p;
    arguments.p2 = p2;
    arguments.cash = cash;
    arguments.x = x;
    gameEvent->Interact(record, arguments);
}

void GameEvents::ClaimReward::Process(GameEvents& module, Inventory::RewardsResponse&) {
    // The returned record is not needed; the call stands as the check that has to come before the
    // component acts.
    module.RequireActive(component.get());
    component->ClaimReward();
}

void GameEvents::InteractWithComponent::Process(GameEvents& module, Inventory::RewardsResponse&) {
    module.RequireActive(component.get());
    configs::InteractWithComponent arguments;
    arguments.component = component;
    arguments.p = p;
    component->Interact(arguments);
}

void GameEvents::CollectBattlePassReward::Process(GameEvents& module, Inventory::RewardsResponse&) {
    module.RequireActive(system.get());
    system->CollectReward(step, paid);
}

void GameEvents::Buy::Process(GameEvents& module, Inventory::RewardsResponse&) {
    module.RequireActive(shop.get());
    shop->Buy(&shopItem);
}

void GameEvents::BuyRandomShop::Process(GameEvents& module, Inventory::RewardsResponse&) {
    module.RequireActive(shop.get());
    shop->Buy(element);
}

void GameEvents::RefreshRandomShop::Process(GameEvents& module) {
    module.RequireActive(shop.get());
    shop->RefreshShop(cash);
}

void GameEvents::MarkGameEventTutorialAsViewed::Process(GameEvents& module) {
    GameEventProgress* record = evt ? module.GetProgress(*evt) : nullptr;
    // Without an event or a record there is nothing to mark, and the request ends without an
    // error.
    if (!record) return;
    // The index wraps into the 32 bits of the mask: 33 sets bit 1, and -1 becomes 4294967295 and
    // sets bit 31. Working in unsigned keeps bit 31 out of signed arithmetic; marking the same
    // index twice changes nothing.
    const auto bit = static_cast<std::uint32_t>(tutorialIndex) % 32u;
    record->tutorialMask = static_cast<std::int32_t>(static_cast<std::uint32_t>(record->tutorialMask) | (1u << bit));
}

// Works on the component alone, without the module's records. The local pointer holds the
// component through the await.
korv::Task<void> GameEvents::GetLeaderboardPlace::Process(GameEvents&, LeaderboardPlaceResponse& response) {
    const std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> system = leaderboards;
    Require(system, "leaderboard");
    response.place = co_await system->GetConfirmedLeaderboardPlace(false);
}

korv::Task<void> GameEvents::GetLeaderboards::Process(GameEvents&, LeaderboardResponse& response) {
    const std::shared_ptr<configs::GameEventScoringSystemWithLeaderboards> system = leaderboard;
    Require(system, "leaderboard");
    co_await system->GetLeaderboards(response);
}

}  // namespace tamrows::modules
