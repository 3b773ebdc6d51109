// The expeditions' requests: a trip started while none runs, its nodes started, interacted with
// and completed once their parents are done, the trip completed and closed after its shut-down
// timer, and an outdated trip closed (a trip of the current version answers that it is not).
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Expedition;

using Trips = std::vector<std::shared_ptr<configs::ExpeditionData>>;

// Whether the node is one a node request can reach in the stored trip: the trip runs and is not
// closing, the node is not done, and it has a record or all its parents are done.
bool ExpeditionNodeReachable(const configs::ExpeditionProgress* progress, const configs::ExpeditionNode& node) {
    if (!progress || !progress->closeTimer.IsNull() || progress->completed[node.fileId]) return false;
    if (progress->progress.ContainsKey(node.fileId)) return true;
    for (const auto& parent : node.parents) {
        if (!parent || !progress->completed[parent->fileId]) return false;
    }
    return true;
}

// A node request on a drawn trip, drawn among the trips the player runs when there are any (a
// node of a trip not started is refused, so drawing among all would rarely reach a node): one of
// the nodes it can reach when there are any, else any of its nodes, which does not fit.
template <class TRequest>
std::optional<Candidate> ExpeditionNodeRequest(GeneratorContext& context, const Trips& trips) {
    const Expedition& module = Stored<Expedition>(context, "Expedition");
    Trips running;
    for (const auto& trip : trips) {
        if (module.GetExpeditionProgress(*trip)) running.push_back(trip);
    }
    const configs::ExpeditionData& trip = *PickOf(context, running.empty() ? trips : running);
    if (trip.elements.empty()) return std::nullopt;
    const configs::ExpeditionProgress* progress = module.GetExpeditionProgress(trip);
    std::vector<std::shared_ptr<configs::ExpeditionNode>> reachable;
    for (const auto& node : trip.elements) {
        if (node && ExpeditionNodeReachable(progress, *node)) reachable.push_back(node);
    }
    TRequest request;
    request.node = reachable.empty() ? PickOf(context, trip.elements) : PickOf(context, reachable);
    return Fits(request, !reachable.empty());
}

// Whether the content lets the player start the trip now, as the start request checks it: not
// one a special event starts, allowed by the onboarding programme the player is in (which may put
// its own gate in place of the trip's), its gate node done, not one only an onboarding programme
// starts when the player is in none, and neither done nor running.
bool ExpeditionStartAllowed(const GeneratorContext& context, const std::shared_ptr<configs::ExpeditionData>& shared) {
    const configs::ExpeditionData& trip = *shared;
    if (trip.accessibility == configs::ExpeditionAccessibility::SpecialEvent) return false;
    const Expedition& module = Stored<Expedition>(context, "Expedition");
    const std::shared_ptr<configs::NewPlayerExperienceConfig> npe = Stored<modules::Scenes>(context, "Scenes").GetCurrentNpe();
    std::shared_ptr<configs::ExpeditionNode> gate = trip.activatesAfter;
    if (npe && !npe->IsValidExpedition(trip, gate)) return false;
    if (!module.IsNodeCompleted(gate.get())) return false;
    if (!npe && trip.accessibility == configs::ExpeditionAccessibility::NpeOnly) return false;
    return !module.GetExpeditionProgress(trip) && module.completed.GetOrDefault(shared).IsNull();
}

// The stored record of the trip and the module that holds it; the record is null while the trip
// does not run.
struct StoredTrip {
    const Expedition& module;
    const configs::ExpeditionProgress* progress;

    StoredTrip(const GeneratorContext& context, const configs::ExpeditionData& trip)
        : module(Stored<Expedition>(context, "Expedition")), progress(module.GetExpeditionProgress(trip)) {}
    StoredTrip(const StoredTrip&) = delete;
};

std::vector<Move> ExpeditionMoves() {
    const Trips trips = configs::GameData::All<configs::ExpeditionData>();
    std::vector<Move> moves;
    if (trips.empty()) return moves;
    // A start drawn among the trips the content lets the player start now, when there are any.
    moves.push_back([trips](GeneratorContext& context) -> std::optional<Candidate> {
        Trips allowed;
        for (const auto& trip : trips) {
            if (ExpeditionStartAllowed(context, trip)) allowed.push_back(trip);
        }
        Expedition::StartExpedition start;
        start.expedition = allowed.empty() ? PickOf(context, trips) : PickOf(context, allowed);
        return Fits(start, !allowed.empty());
    });
    moves.push_back([trips](GeneratorContext& context) { return ExpeditionNodeRequest<Expedition::StartNode>(context, trips); });
    moves.push_back([trips](GeneratorContext& context) { return ExpeditionNodeRequest<Expedition::InteractWithNode>(context, trips); });
    moves.push_back([trips](GeneratorContext& context) { return ExpeditionNodeRequest<Expedition::CompleteNode>(context, trips); });
    moves.push_back([trips](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& trip = PickOf(context, trips);
        const StoredTrip stored(context, *trip);
        const configs::ExpeditionProgress* progress = stored.progress;
        Expedition::CompleteExpedition complete;
        complete.expedition = trip;
        const bool finished = progress && trip->finishNode && progress->completed[trip->finishNode->fileId];
        return Fits(complete, finished && progress->closeTimer.IsNull());
    });
    moves.push_back([trips](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& trip = PickOf(context, trips);
        const StoredTrip stored(context, *trip);
        const configs::ExpeditionProgress* progress = stored.progress;
        Expedition::CloseExpedition close;
        close.expedition = trip;
        return Fits(close, progress && !progress->closeTimer.IsNull() && progress->closeTimer <= context.now);
    });
    moves.push_back([trips](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& trip = PickOf(context, trips);
        const StoredTrip stored(context, *trip);
        const configs::ExpeditionProgress* progress = stored.progress;
        Expedition::CloseOutdatedExpedition close;
        close.expedition = trip;
        // Without a record of the trip there is nothing to close, which is no error; a running
        // trip of the current version is not outdated.
        return Fits(close, !progress || progress->majorVersion != trip->majorVersion);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeExpeditionGenerator() {
    return std::make_unique<MovesGenerator>("Expedition", 10, ExpeditionMoves());
}

}  // namespace tamrows::soak
