#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"

namespace engine::loop {
class FrameLoop;
}

namespace engine::anim::detail {

struct NodeData {
    std::uint32_t id = 0;
    bool mixer = false;
    std::shared_ptr<const Clip> clip;
    // Kept in double: a loop that plays for a whole session would lose its frame steps in a float.
    double time = 0;
    // The time the last step started from; events fire for (from, time].
    double from = 0;
    float speed = 1;
    bool playing = true;
    bool footPlacement = false;
    struct Port {
        std::uint32_t node = 0;
        float weight = 0;
    };
    std::vector<Port> ports;
};

struct OutputData {
    std::uint32_t id = 0;
    std::string name;
    AnimationPlayer* player = nullptr;
    std::uint32_t source = 0;
};

struct Graphs;

struct GraphData {
    std::uint32_t id = 0;
    std::string name;
    TimeMode mode = TimeMode::Scaled;
    bool playing = false;
    // The registry holding it.
    Graphs* home = nullptr;
    std::vector<NodeData> nodes;
    std::vector<OutputData> outputs;

    NodeData* Node(std::uint32_t node);
    // Moves the playing clip players by speed × dt, poses the players its outputs drive (those
    // enabled and not culled, and `forced` whatever its state) and fires the step's events.
    void Evaluate(float dt, AnimationPlayer* forced = nullptr);

private:
    void Pose(const OutputData& output, AnimationPlayer& player);
};

// The graphs of one animation phase (or those made while no phase lived) in creation order.
struct Graphs {
    std::vector<std::unique_ptr<GraphData>> list;
    // The loop whose animation phase evaluates them (null: none does).
    const loop::FrameLoop* loop = nullptr;
    // Whose invokables clip events call besides the registered handlers (null: none).
    const content::ContentTypes* types = nullptr;
    // Called after a graph is added (the animation phase wakes).
    std::function<void()> created;
    GraphData* Find(std::uint32_t graph);
    // Appends `graph`, taking it from the registry it was in.
    void Adopt(std::unique_ptr<GraphData> graph);
};

// The registries of the live animation phases, one per frame loop, and the one for graphs made
// while no phase lives. Graph, node and output ids are unique across them.
struct Directory {
    std::vector<Graphs*> phases;
    Graphs loose;
    std::uint32_t nextId = 1;

    // Where a new graph goes: the phase whose loop is running a frame, else the one made last,
    // else the loose registry.
    Graphs& ForNewGraph();
    // The phase of the loop running `table`, or null.
    Graphs* ForTable(const core::ObjectTable& table);
    GraphData* Find(std::uint32_t graph);
    // Takes graph `graph` out of its registry (null when none holds it).
    std::unique_ptr<GraphData> Take(std::uint32_t graph);
    // The graph and output driving a player through output `output`, or null.
    std::pair<GraphData*, OutputData*> Output(std::uint32_t output);
    // Calls `fn` on every registry.
    template <class Fn>
    void ForEach(Fn&& fn) {
        fn(loose);
        for (Graphs* graphs : phases) fn(*graphs);
    }
};

Directory& Registries();

}  // namespace engine::anim::detail
