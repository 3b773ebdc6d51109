#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_graph.h"

namespace engine::anim::detail {

struct NodeData {
    std::uint32_t id = 0;
    bool mixer = false;
    std::shared_ptr<const Clip> clip;
    float time = 0;
    // The time the last step started from; events fire for (from, time].
    float from = 0;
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

struct GraphData {
    std::uint32_t id = 0;
    std::string name;
    TimeMode mode = TimeMode::Scaled;
    bool playing = false;
    std::vector<NodeData> nodes;
    std::vector<OutputData> outputs;

    NodeData* Node(std::uint32_t node);
    // Moves the playing clip players by speed × dt, poses the players its outputs drive (those
    // enabled and not culled, and `forced` whatever its state) and fires the step's events.
    void Evaluate(float dt, AnimationPlayer* forced = nullptr);

private:
    void Pose(const OutputData& output, AnimationPlayer& player);
};

// Every graph in creation order, and the ids handed out.
struct Graphs {
    std::vector<std::unique_ptr<GraphData>> list;
    std::uint32_t nextId = 1;
    // Called after a graph is added (the animation phase wakes).
    std::function<void()> created;
    GraphData* Find(std::uint32_t graph);
    // The graph and output driving `player`, or null.
    std::pair<GraphData*, OutputData*> DriverOf(const AnimationPlayer& player, std::uint32_t output);
};

Graphs& AllGraphs();

}  // namespace engine::anim::detail
