#include "engine/anim/animation_phase.h"

#include <vector>

#include "engine/anim/clip_events.h"
#include "engine/anim/detail/graph_data.h"

namespace engine::anim {

AnimationPhase::AnimationPhase(loop::FrameLoop& loop, const content::ContentTypes& types)
    : loop_(loop), phase_(loop.AttachAsleep(loop::Phase::Animation, [this] { Run(); })) {
    ClipEvents::UseTypes(&types);
    detail::AllGraphs().created = [this] { phase_.Wake(); };
    if (!detail::AllGraphs().list.empty()) phase_.Wake();
}

AnimationPhase::~AnimationPhase() {
    ClipEvents::UseTypes(nullptr);
    detail::AllGraphs().created = nullptr;
    detail::AllGraphs().list.clear();
}

void AnimationPhase::Run() {
    const float scaled = loop_.clock.frameDuration;
    const float unscaled = loop_.clock.unscaledDuration;
    detail::Graphs& graphs = detail::AllGraphs();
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
