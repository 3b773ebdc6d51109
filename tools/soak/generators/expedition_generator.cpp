// The expeditions' requests: a trip started while none runs, its nodes started, interacted with
// and completed once their parents are done, the trip completed and closed after its shut-down
// timer, and an outdated trip closed (a trip of the current version answers that it is not).
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Expedition;

using Trips = std::vector<std::shared_ptr<configs::ExpeditionData>>;

// A drawn node of the trip and whether the stored trip lets a node request reach it: the trip runs
// and is not closing, the node is not done, and it has a record or all its parents are done.
template <class TRequest>
std::optional<Candidate> NodeRequest(GeneratorContext& context, const configs::ExpeditionData& trip) {
    if (trip.elements.empty()) return std::nullopt;
    const auto& node = PickOf(context, trip.elements);
    const Expedition& module = Stored<Expedition>(context, "Expedition");
    const configs::ExpeditionProgress* progress = module.GetExpeditionProgress(trip);
    TRequest request;
    request.node = node;
    if (!progress || !progress->closeTimer.IsNull() || progress->completed[node->fileId]) return Fits(request, false);
    bool reachable = progress->progress.ContainsKey(node->fileId);
    if (!reachable) {
        reachable = true;
        for (const auto& parent : node->parents) reachable = reachable && parent && progress->completed[parent->fileId];
    }
    return Fits(request, reachable);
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
    moves.push_back([trips](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& trip = PickOf(context, trips);
        const Expedition& module = Stored<Expedition>(context, "Expedition");
        Expedition::StartExpedition start;
        start.expedition = trip;
        return Fits(start, !module.GetExpeditionProgress(*trip) && module.completed.GetOrDefault(trip).IsNull());
    });
    moves.push_back([trips](GeneratorContext& context) { return NodeRequest<Expedition::StartNode>(context, *PickOf(context, trips)); });
    moves.push_back([trips](GeneratorContext& context) { return NodeRequest<Expedition::InteractWithNode>(context, *PickOf(context, trips)); });
    moves.push_back([trips](GeneratorContext& context) { return NodeRequest<Expedition::CompleteNode>(context, *PickOf(context, trips)); });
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
