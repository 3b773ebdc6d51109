// Delivering one module event to the started nodes of an expedition through its listener index
// (typed, as a module raising the event delivers it, and from a ServerEvent per listener or in one
// call), against a hand-written loop over the same listening nodes and records.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/timer_nodes.h"

namespace {

using namespace tamrows::configs;

struct BenchEvent {
    std::int32_t amount = 1;
};

// Counts every event; its count is never reached, so each delivery does the same work.
class BenchCounter : public ENodeEventCounter<BenchEvent> {
public:
    BenchCounter() { count = 1 << 30; }
};

// 1,000 started nodes, every tenth a listener; records by element position.
struct World {
    World() {
        NodeEventListeners::RegisterEventType<BenchEvent>();
        expedition = std::make_shared<ExpeditionData>();
        for (std::int32_t i = 0; i < 1000; ++i) {
            std::shared_ptr<ExpeditionNode> node;
            if (i % 10 == 0) {
                node = std::make_shared<BenchCounter>();
            } else {
                node = std::make_shared<ENodeTimer>();
            }
            node->fileId = static_cast<korv::FileId>(i + 1);
            expedition->elements.push_back(node);
        }
        expedition->Init();
        records.resize(expedition->elements.size());
        for (const auto& node : expedition->elements) {
            if (const auto* counter = dynamic_cast<const BenchCounter*>(node.get()))
                handlers.push_back({counter, &records[static_cast<std::size_t>(node->index)]});
        }
    }
    std::shared_ptr<ExpeditionData> expedition;
    std::vector<ExpeditionNodeProgress> records;
    std::vector<std::pair<const BenchCounter*, ExpeditionNodeProgress*>> handlers;
};

World& TheWorld() {
    static World world;
    return world;
}

// How the delivery reaches the listeners.
enum class Path {
    // The module raising the event knows its type.
    Typed,
    // From the ServerEvent it dispatches, one thunk call per listener.
    ServerEventPerListener,
    // From the ServerEvent, one call for all listeners (their records looked up first).
    ServerEventOneCall,
};

template <Path How>
void BM_DeliverThroughListenerIndex(benchmark::State& state) {
    World& world = TheWorld();
    const BenchEvent data;
    std::vector<ExpeditionNodeProgress*> records;
    std::vector<const ExpeditionNode*> completedNodes;
    for (auto _ : state) {
        const korv::ServerEvent event(std::type_index(typeid(BenchEvent)), &data);
        const NodeEventListeners& index = world.expedition->eventListeners();
        if constexpr (How == Path::ServerEventOneCall) {
            records.clear();
            completedNodes.clear();
            for (const NodeEventListeners::Entry& entry : index.For(event.Type()))
                records.push_back(&world.records[static_cast<std::size_t>(entry.index)]);
            index.Deliver(event, records, completedNodes);
            benchmark::DoNotOptimize(completedNodes.data());
            continue;
        }
        for (const NodeEventListeners::Entry& entry : index.For(event.Type())) {
            bool completed = false;
            ExpeditionNodeProgress& record = world.records[static_cast<std::size_t>(entry.index)];
            if constexpr (How == Path::Typed) {
                entry.Deliver(data, record, completed);
            } else {
                entry.Deliver(event, record, completed);
            }
            benchmark::DoNotOptimize(completed);
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DeliverThroughListenerIndex<Path::Typed>);
BENCHMARK(BM_DeliverThroughListenerIndex<Path::ServerEventPerListener>);
BENCHMARK(BM_DeliverThroughListenerIndex<Path::ServerEventOneCall>);

void BM_DeliverHandWrittenLoop(benchmark::State& state) {
    World& world = TheWorld();
    const BenchEvent data;
    for (auto _ : state) {
        for (const auto& [counter, record] : world.handlers) {
            bool completed = false;
            counter->Event(data, *record, completed);
            benchmark::DoNotOptimize(completed);
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DeliverHandWrittenLoop);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: event_delivery_typed BM_DeliverThroughListenerIndex<Path::Typed> BM_DeliverHandWrittenLoop 2
// pair: event_delivery_per_listener BM_DeliverThroughListenerIndex<Path::ServerEventPerListener> BM_DeliverHandWrittenLoop 2
// pair: event_delivery_one_call BM_DeliverThroughListenerIndex<Path::ServerEventOneCall> BM_DeliverHandWrittenLoop 2
