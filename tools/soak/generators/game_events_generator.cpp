// The game events' requests besides their start, shop, pass and end (local play's script sends
// those): a tutorial marked viewed, a running event updated and its leaderboards read.
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/modules/events/game_events.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::GameEvents;

using EventList = std::vector<std::shared_ptr<configs::GameEventData>>;

bool Running(const GeneratorContext& context, const configs::GameEventData& event) {
    const GameEvents& module = Stored<GameEvents>(context, "GameEvents");
    const configs::GameEventProgress* record = module.GetProgress(event);
    return record && record->state == configs::GameEventProgressState::Active;
}

std::vector<Move> Moves() {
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
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeGameEventsGenerator() { return std::make_unique<MovesGenerator>("GameEvents", 4, Moves()); }

}  // namespace tamrows::soak
