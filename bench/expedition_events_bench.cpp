// Delivering one module event to the started nodes of an expedition through its listener index
// (typed, as a module raising the event delivers it, and from a ServerEvent), against a
// hand-written loop over the same listening nodes and records.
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

// Typed: the module raising the event knows its type; else from the ServerEvent it dispatches.
template <bool Typed>
void BM_DeliverThroughListenerIndex(benchmark::State& state) {
    World& world = TheWorld();
    const BenchEvent data;
    for (auto _ : state) {
        const korv::ServerEvent event(std::type_index(typeid(BenchEvent)), &data);
        for (const NodeEventListeners::Entry& entry : world.expedition->eventListeners().For(event.Type())) {
            bool completed = false;
            ExpeditionNodeProgress& record = world.records[static_cast<std::size_t>(entry.index)];
            if constexpr (Typed) {
                entry.Deliver(data, record, completed);
            } else {
                entry.Deliver(event, record, completed);
            }
            benchmark::DoNotOptimize(completed);
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DeliverThroughListenerIndex<true>);
BENCHMARK(BM_DeliverThroughListenerIndex<false>);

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
