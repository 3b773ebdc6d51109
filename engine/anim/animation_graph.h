#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/clip.h"

namespace engine::anim {

class AnimationPlayer;

// What advances a playing graph in the animation phase: the frame's scaled duration, its
// unscaled one, or only explicit Evaluate calls.
enum class TimeMode { Scaled, Unscaled, Manual };

// A handle to a graph of clip players and mixers feeding outputs that drive animation players.
// Graphs evaluate in the animation phase (10) in creation order. A default handle, or one whose
// graph was destroyed, is invalid and does nothing. Main thread.
class AnimationGraph {
public:
    AnimationGraph() = default;
    // A new stopped graph named `name`.
    static AnimationGraph Create(std::string name, TimeMode mode = TimeMode::Scaled);

    // Starts or stops its advance in the animation phase.
    void Play() const;
    void Stop() const;
    bool IsPlaying() const;
    // Advances its clip players by `dt` seconds and poses the players it drives at once, playing
    // or not.
    void Evaluate(float dt = 0) const;
    // Destroys it and its nodes; the players it drove keep their last pose.
    void Destroy() const;
    bool IsValid() const;
    // Its name ("" when invalid).
    std::string Name() const;

    std::uint32_t Id() const { return id_; }
    friend bool operator==(AnimationGraph, AnimationGraph) = default;

private:
    explicit AnimationGraph(std::uint32_t id) : id_(id) {}
    std::uint32_t id_ = 0;
};

// A node of a graph: a handle invalid once it or its graph is destroyed.
class GraphNode {
public:
    GraphNode() = default;
    bool IsValid() const;
    // Destroys it; mixer ports it fed read empty.
    void Destroy() const;
    AnimationGraph Graph() const { return graph_; }
    std::uint32_t Id() const { return id_; }
    friend bool operator==(const GraphNode&, const GraphNode&) = default;

protected:
    GraphNode(AnimationGraph graph, std::uint32_t id) : graph_(graph), id_(id) {}
    AnimationGraph graph_;
    std::uint32_t id_ = 0;
};

// Plays one clip: its time moves by speed × the graph's step while playing.
class ClipPlayer : public GraphNode {
public:
    ClipPlayer() = default;
    // A playing clip player of `clip` at time 0 on `graph` (invalid when the graph is).
    static ClipPlayer Create(AnimationGraph graph, std::shared_ptr<const Clip> clip);

    // Its play time (0 when invalid); it goes on past a one-shot's length, and is kept in double
    // inside, so a loop playing for hours keeps its steps. Setting it moves it without firing
    // events. A time or speed that is not finite is logged as an error and changes nothing.
    float Time() const;
    void SetTime(float time) const;
    float Speed() const;
    void SetSpeed(float speed) const;
    // Stored only: the feet are not placed.
    bool FootPlacement() const;
    void SetFootPlacement(bool on) const;
    void Play() const;
    void Pause() const;
    bool IsPlaying() const;
    const Clip* GetClip() const;

private:
    using GraphNode::GraphNode;
};

// Mixes its inputs, each at its weight (weights are not normalised).
class MixerNode : public GraphNode {
public:
    MixerNode() = default;
    // A mixer of `inputs` empty ports on `graph`.
    static MixerNode Create(AnimationGraph graph, int inputs);

    int InputCount() const;
    // Feeds port `port` from `node` at `weight` (an invalid node leaves the port empty at that
    // weight). A port outside the mixer, the mixer itself or a node of another graph is logged as
    // an error and connects nothing.
    void Connect(int port, const GraphNode& node, float weight = 1) const;
    void Disconnect(int port) const;
    void SetWeight(int port, float weight) const;
    float Weight(int port) const;

private:
    using GraphNode::GraphNode;
};

// Where a graph's result leaves it: drives one animation player from a source node. The output
// made last for a player drives it.
class GraphOutput {
public:
    GraphOutput() = default;
    static GraphOutput Create(AnimationGraph graph, std::string name, AnimationPlayer& player);
    void SetSource(const GraphNode& node) const;
    bool IsValid() const;

private:
    GraphOutput(AnimationGraph graph, std::uint32_t id) : graph_(graph), id_(id) {}
    AnimationGraph graph_;
    std::uint32_t id_ = 0;
};

}  // namespace engine::anim
