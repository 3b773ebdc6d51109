// The game events' requests besides their start, shop, pass and end (local play's script sends
// those): a tutorial marked viewed, a running event updated and its leaderboards read, its random
// shop refreshed (now and then early, for cash) and its drawn entries bought.
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/economy/inventory.h"
#include "shared/modules/events/game_events.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::GameEvents;

using EventList = std::vector<std::shared_ptr<configs::GameEventData>>;

// The stored record of the event while it runs; null otherwise.
configs::GameEventProgress* RunningRecord(const GeneratorContext& context, const configs::GameEventData& event) {
    configs::GameEventProgress* record = Stored<GameEvents>(context, "GameEvents").GetProgress(event);
    return record && record->state == configs::GameEventProgressState::Active ? record : nullptr;
}

bool Running(const GeneratorContext& context, const configs::GameEventData& event) { return RunningRecord(context, event) != nullptr; }

// The events' random shops with their events.
std::vector<std::pair<std::shared_ptr<configs::GameEventData>, std::shared_ptr<configs::GameEventRandomShopSystem>>> Stalls(
    const EventList& events) {
    std::vector<std::pair<std::shared_ptr<configs::GameEventData>, std::shared_ptr<configs::GameEventRandomShopSystem>>> stalls;
    for (const auto& event : events) {
        if (auto stall = event->GetComponent<configs::GameEventRandomShopSystem>()) stalls.emplace_back(event, std::move(stall));
    }
    return stalls;
}

std::vector<Move> GameEventsMoves() {
    const EventList events = configs::GameData::All<configs::GameEventData>();
    std::vector<Move> moves;
    if (events.empty()) return moves;
    moves.push_back([events](GeneratorContext& context) -> std::optional<Candidate> {
        GameEvents::MarkGameEventTutorialAsViewed viewed;
        viewed.evt = PickOf(context, events);
        viewed.tutorialIndex = context.Pick(4);
        return Fits(viewed);
    });
    moves.push_back([events](GeneratorContext& context) -> std::optional<Candidate> {
        GameEvents::UpdateEvent update;
        update.gameEvent = PickOf(context, events);
        return Fits(update, Running(context, *update.gameEvent));
    });
    moves.push_back([events](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& event = PickOf(context, events);
        const auto scoring = event->GetComponent<configs::GameEventScoringSystemWithLeaderboards>();
        if (!scoring) return std::nullopt;
        GameEvents::GetLeaderboards read;
        read.leaderboard = scoring;
        return Fits(read, Running(context, *event));
    });
    const auto stalls = Stalls(events);
    if (stalls.empty()) return moves;
    moves.push_back([stalls](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& [event, stall] = PickOf(context, stalls);
        GameEvents::RefreshRandomShop refresh;
        refresh.shop = stall;
        // Now and then refreshed early for cash.
        if (context.Chance(20)) refresh.cash = 1 + context.Pick(5);
        const bool affordable = refresh.cash == 0 || Stored<Inventory>(context, "Inventory").cash() >= refresh.cash;
        return Fits(refresh, Running(context, *event) && affordable);
    });
    const Move buyFromStall = [stalls](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& [event, stall] = PickOf(context, stalls);
        if (stall->pools.empty()) return std::nullopt;
        GameEvents::BuyRandomShop buy;
        buy.shop = stall;
        buy.element = context.Pick(static_cast<std::int32_t>(stall->pools.size()));
        configs::GameEventProgress* record = RunningRecord(context, *event);
        korv::AnyObjectWrapper* slot = record ? record->GetComponentStorage(stall->fileId) : nullptr;
        const auto* storage = slot ? slot->TryGetPtr<configs::GameEventRandomShopStorage>() : nullptr;
        const bool open = storage && context.now < storage->refresh && static_cast<std::size_t>(buy.element) < storage->entries.size() &&
                          storage->entries[static_cast<std::size_t>(buy.element)].remaining > 0;
        return Fits(buy, open);
    };
    // A buy fits only in the half day after a refresh: drawn twice as often as the other moves, so
    // a run reaches it after a refresh whatever else the player's state leads the stream to.
    moves.push_back(buyFromStall);
    moves.push_back(buyFromStall);
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeGameEventsGenerator() { return std::make_unique<MovesGenerator>("GameEvents", 4, GameEventsMoves()); }

}  // namespace tamrows::soak
