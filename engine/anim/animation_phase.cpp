#include "engine/anim/animation_phase.h"

#include <vector>

#include "engine/anim/clip_events.h"
#include "engine/anim/detail/graph_data.h"

namespace engine::anim {

AnimationPhase::AnimationPhase(loop::FrameLoop& loop, const content::ContentTypes& types)
    : loop_(loop), graphs_(std::make_unique<detail::Graphs>()),
      phase_(loop.AttachAsleep(loop::Phase::Animation, [this] { Run(); })) {
    graphs_->loop = &loop;
    graphs_->types = &types;
    graphs_->created = [this] { phase_.Wake(); };
    detail::Directory& directory = detail::Registries();
    directory.phases.push_back(graphs_.get());
    // Graphs made before any phase lived are evaluated here from now on.
    std::vector<std::unique_ptr<detail::GraphData>> loose = std::move(directory.loose.list);
    directory.loose.list.clear();
    for (auto& graph : loose) graphs_->Adopt(std::move(graph));
}

AnimationPhase::~AnimationPhase() {
    detail::Directory& directory = detail::Registries();
    std::erase(directory.phases, graphs_.get());
    graphs_->created = nullptr;
    // Destroyed outside the registry: a player's destructor run by a graph's end finds no graph
    // half gone.
    std::vector<std::unique_ptr<detail::GraphData>> ending = std::move(graphs_->list);
    graphs_->list.clear();
    ending.clear();
}

void AnimationPhase::Run() {
    const float scaled = loop_.clock.frameDuration;
    const float unscaled = loop_.clock.unscaledDuration;
    detail::Graphs& graphs = *graphs_;
    if (graphs.list.empty()) {
        phase_.Sleep();
        return;
    }
    // By id: an event may create or destroy graphs.
    std::vector<std::uint32_t> ids;
    ids.reserve(graphs.list.size());
    for (const auto& graph : graphs.list) ids.push_back(graph->id);
    for (const std::uint32_t id : ids) {
        detail::GraphData* graph = graphs.Find(id);
        if (graph == nullptr || !graph->playing || graph->mode == TimeMode::Manual) continue;
        graph->Evaluate(graph->mode == TimeMode::Scaled ? scaled : unscaled);
    }
}

}  // namespace engine::anim
