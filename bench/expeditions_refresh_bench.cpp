// The node-graph walker's refresh of a running expedition of 400 nodes, 60 of them live with their
// behaviours and a record each, progress unchanged, against a plain pass reading each node's record
// and completion bit.
#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <vector>

#include "client/features/expeditions/runtime/active_expedition.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace {

using namespace tamrows;

constexpr int kNodes = 400;
constexpr int kLive = 60;

// A chain of milestone nodes: the first 340 completed, the last 60 open under the last completed
// one, each with a record.
struct Graph {
    Graph() {
        data = std::make_shared<configs::ExpeditionData>();
        data->itemId = static_cast<korv::ItemId>(990);
        data->assetName = "bench expedition";
        for (int i = 0; i < kNodes; ++i) {
            auto node = std::make_shared<configs::ENodeCharacterMilestone>();
            node->fileId = static_cast<korv::FileId>(i + 1);
            node->assetName = "node";
            const int parent = i < kNodes - kLive ? i - 1 : kNodes - kLive - 1;
            if (parent >= 0) node->parents = {data->elements[static_cast<std::size_t>(parent)]};
            data->elements.push_back(node);
        }
        data->Init();
        progress = std::make_shared<configs::ExpeditionProgress>();
        for (int i = 0; i < kNodes; ++i) {
            const auto& node = data->elements[static_cast<std::size_t>(i)];
            if (i < kNodes - kLive) {
                progress->completed.Set(node->fileId, true);
            } else {
                progress->progress.Set(node->fileId, std::make_shared<configs::ExpeditionNodeProgress>());
            }
        }
    }
    std::shared_ptr<configs::ExpeditionData> data;
    std::shared_ptr<configs::ExpeditionProgress> progress;
};

// Counts what the walker reports, as the expedition system registers it.
class Sink final : public client::IExpeditionSystemInternals {
public:
    void AddExpeditionItemProducer(const configs::IExpeditionItemProducer&) override { ++reports; }
    void AddExpeditionItemConsumer(const configs::IExpeditionItemConsumer&) override { ++reports; }
    int reports = 0;
};

void BM_ActiveExpeditionRefresh(benchmark::State& state) {
    Graph graph;
    Sink sink;
    client::ActiveExpedition active(graph.data, {});
    active.Refresh(graph.progress, &sink);
    if (active.allActive().size() != static_cast<std::size_t>(kLive)) state.SkipWithError("the live set is not 60 nodes");
    for (auto _ : state) {
        active.Refresh(graph.progress, &sink);
        benchmark::DoNotOptimize(active.allActive().data());
    }
    active.Refresh(nullptr, nullptr);
}
BENCHMARK(BM_ActiveExpeditionRefresh);

void BM_PlainRecordPass(benchmark::State& state) {
    Graph graph;
    std::vector<std::shared_ptr<configs::ExpeditionNodeProgress>> records(kNodes);
    for (auto _ : state) {
        int open = 0;
        for (std::size_t i = 0; i < graph.data->elements.size(); ++i) {
            const configs::ExpeditionNode& node = *graph.data->elements[i];
            graph.progress->progress.TryGetValue(node.fileId, records[i]);
            open += graph.progress->completed[node.fileId] ? 0 : 1;
        }
        benchmark::DoNotOptimize(open);
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_PlainRecordPass);

}  // namespace

// pair: expeditions_refresh BM_ActiveExpeditionRefresh BM_PlainRecordPass 3
