/*
 * Implements the graph, node and output handles as plain ids that are looked up in the shared
 * registries on every call, so a handle whose target is gone finds null and has no effect. Create
 * functions build the data, give it an id and store it in a registry or in its graph. Mixer ports
 * and outputs refer to nodes by id, and an output ties the graph to an AnimationPlayer through the
 * player's driver_. Connecting checks for cycles before a port is written.
 */
#include "engine/anim/animation_graph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animation_player.h"
#include "engine/anim/detail/graph_data.h"
#include "engine/core/log.h"

namespace engine::anim {

namespace {

detail::GraphData* GraphOf(AnimationGraph graph) { return detail::Registries().Find(graph.Id()); }

// The pointer is for immediate use only: adding or erasing nodes can move or end the data it
// points to, while the id stays good.
detail::NodeData* NodeOf(AnimationGraph graph, std::uint32_t node) {
    detail::GraphData* data = GraphOf(graph);
    return data != nullptr ? data->Node(node) : nullptr;
}

// Graphs, nodes and outputs draw from one counter, so an output id alone is enough for
// AnimationPlayer to find its graph. Zero means none wherever ids are stored, as in empty ports
// and default handles.
std::uint32_t NextId() { return detail::Registries().nextId++; }

}  // namespace

AnimationGraph AnimationGraph::Create(std::string name, TimeMode mode) {
    auto data = std::make_unique<detail::GraphData>();
    data->id = NextId();
    data->name = std::move(name);
    data->mode = mode;
    const AnimationGraph graph(data->id);
    detail::Registries().ForNewGraph().Adopt(std::move(data));
    return graph;
}

void AnimationGraph::Play() const {
    if (auto* data = GraphOf(*this)) data->playing = true;
}
void AnimationGraph::Stop() const {
    if (auto* data = GraphOf(*this)) data->playing = false;
}
bool AnimationGraph::IsPlaying() const {
    const auto* data = GraphOf(*this);
    return data != nullptr && data->playing;
}
void AnimationGraph::Evaluate(float dt) const {
    if (auto* data = GraphOf(*this)) data->Evaluate(dt);
}
void AnimationGraph::Destroy() const {
    // Out of its registry first: players its end touches find it gone.
    std::unique_ptr<detail::GraphData> ending = detail::Registries().Take(id_);
}
bool AnimationGraph::IsValid() const { return GraphOf(*this) != nullptr; }
std::string AnimationGraph::Name() const {
    const auto* data = GraphOf(*this);
    return data != nullptr ? data->name : std::string();
}

bool GraphNode::IsValid() const { return NodeOf(graph_, id_) != nullptr; }
void GraphNode::Destroy() const {
    detail::GraphData* data = GraphOf(graph_);
    if (data == nullptr) return;
    std::erase_if(data->nodes, [&](const detail::NodeData& n) { return n.id == id_; });
    for (detail::NodeData& node : data->nodes) {
        for (auto& port : node.ports) {
            if (port.node == id_) port = {};
        }
    }
}

ClipPlayer ClipPlayer::Create(AnimationGraph graph, std::shared_ptr<const Clip> clip) {
    detail::GraphData* data = GraphOf(graph);
    if (data == nullptr) return {};
    detail::NodeData node;
    node.id = NextId();
    node.clip = std::move(clip);
    data->nodes.push_back(std::move(node));
    return ClipPlayer(graph, data->nodes.back().id);
}

float ClipPlayer::Time() const {
    const auto* node = NodeOf(graph_, id_);
    return node != nullptr ? static_cast<float>(node->time) : 0;
}
void ClipPlayer::SetTime(float time) const {
    // A NaN or infinity would stay in the time through every later step, since adding to it never
    // gives a finite number again.
    if (!std::isfinite(time)) {
        if (IsValid()) core::Log::Error("[Animation] SetTime: " + std::to_string(time) + " is not a time");
        return;
    }
    // from moves together with time, so the next step starts at the new time and the events
    // between the old and new times do not fire.
    if (auto* node = NodeOf(graph_, id_)) node->time = node->from = time;
}
float ClipPlayer::Speed() const {
    const auto* node = NodeOf(graph_, id_);
    return node != nullptr ? node->speed : 0;
}
void ClipPlayer::SetSpeed(float speed) const {
    if (!std::isfinite(speed)) {
        if (IsValid()) core::Log::Error("[Animation] SetSpeed: " + std::to_string(speed) + " is not a speed");
        return;
    }
    if (auto* node = NodeOf(graph_, id_)) node->speed = speed;
}
bool ClipPlayer::FootPlacement() const {
    const auto* node = NodeOf(graph_, id_);
    return node != nullptr && node->footPlacement;
}
void ClipPlayer::SetFootPlacement(bool on) const {
    if (auto* node = NodeOf(graph_, id_)) node->footPlacement = on;
}
void ClipPlayer::Play() const {
    if (auto* node = NodeOf(graph_, id_)) node->playing = true;
}
void ClipPlayer::Pause() const {
    if (auto* node = NodeOf(graph_, id_)) node->playing = false;
}
bool ClipPlayer::IsPlaying() const {
    const auto* node = NodeOf(graph_, id_);
    return node != nullptr && node->playing;
}
const Clip* ClipPlayer::GetClip() const {
    const auto* node = NodeOf(graph_, id_);
    return node != nullptr ? node->clip.get() : nullptr;
}

MixerNode MixerNode::Create(AnimationGraph graph, int inputs) {
    detail::GraphData* data = GraphOf(graph);
    if (data == nullptr) return {};
    detail::NodeData node;
    node.id = NextId();
    node.mixer = true;
    node.ports.resize(static_cast<std::size_t>(std::max(inputs, 0)));
    data->nodes.push_back(std::move(node));
    return MixerNode(graph, data->nodes.back().id);
}

int MixerNode::InputCount() const {
    const auto* node = NodeOf(graph_, id_);
    return node != nullptr ? static_cast<int>(node->ports.size()) : 0;
}

namespace {

detail::NodeData::Port* PortOf(AnimationGraph graph, std::uint32_t mixer, int port, const char* action) {
    detail::NodeData* node = NodeOf(graph, mixer);
    if (node == nullptr) return nullptr;
    // A mixer of 3 inputs takes ports 0 to 2; port 3 or -1 is logged and gives null. A dead mixer
    // gives null without a log line, and callers write only through a non-null result.
    if (port < 0 || port >= static_cast<int>(node->ports.size())) {
        core::Log::Error("[Animation] " + std::string(action) + " port " + std::to_string(port) + " of a mixer of " +
                         std::to_string(node->ports.size()) + " inputs");
        return nullptr;
    }
    return &node->ports[static_cast<std::size_t>(port)];
}

// Whether `target` is `node` or feeds into it through mixers.
bool Feeds(detail::GraphData& graph, std::uint32_t node, std::uint32_t target) {
    // Depth-first walk from node down through its inputs; seen keeps a node that feeds several
    // mixers from being expanded twice.
    std::vector<std::uint32_t> pending{node}, seen;
    while (!pending.empty()) {
        const std::uint32_t next = pending.back();
        pending.pop_back();
        if (next == target) return true;
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) continue;
        seen.push_back(next);
        if (const detail::NodeData* data = graph.Node(next)) {
            for (const detail::NodeData::Port& port : data->ports) {
                if (port.node != 0) pending.push_back(port.node);
            }
        }
    }
    return false;
}

}  // namespace

void MixerNode::Connect(int port, const GraphNode& node, float weight) const {
    if (!IsValid()) return;
    // No node (an empty handle, or one destroyed): the port is left empty at that weight, as a
    // caller clearing a port in passing expects.
    const bool none = !node.IsValid();
    // Feeds starts at the node to be connected and looks for this mixer. If mixer B already has A
    // as an input, connecting B to A walks B, then A, finds the target and refuses; connecting A
    // to itself is refused at the first step. The graph is known to exist here because IsValid
    // passed above.
    if (!none && (!(node.Graph() == graph_) || Feeds(*GraphOf(graph_), node.Id(), id_))) {
        core::Log::Error(node.Graph() == graph_ ? "[Animation] Connect: the node is fed by the mixer, which would feed itself"
                                                : "[Animation] Connect: the node is not a node of the mixer's graph");
        return;
    }
    if (auto* p = PortOf(graph_, id_, port, "Connect")) *p = {none ? 0 : node.Id(), weight};
}
void MixerNode::Disconnect(int port) const {
    // Replaces the whole port, so the weight set earlier is dropped too, unlike Connect with an
    // empty node, which stores the weight it is given.
    if (auto* p = PortOf(graph_, id_, port, "Disconnect")) *p = {};
}
void MixerNode::SetWeight(int port, float weight) const {
    if (auto* p = PortOf(graph_, id_, port, "SetWeight")) p->weight = weight;
}
float MixerNode::Weight(int port) const {
    const detail::NodeData* node = NodeOf(graph_, id_);
    if (node == nullptr || port < 0 || port >= static_cast<int>(node->ports.size())) return 0;
    return node->ports[static_cast<std::size_t>(port)].weight;
}

GraphOutput GraphOutput::Create(AnimationGraph graph, std::string name, AnimationPlayer& player) {
    detail::GraphData* data = GraphOf(graph);
    if (data == nullptr) return {};
    // A graph's first output puts it in the animation phase of the player's loop.
    if (data->outputs.empty()) {
        // If no registry is found for the player's table, the graph stays where it is. A later
        // output for a player of another table does not move it either, because outputs is no
        // longer empty.
        detail::Graphs* home = detail::Registries().ForTable(player.Owner().Table());
        if (home != nullptr && home != data->home) {
            home->Adopt(detail::Registries().Take(data->id));
            data = GraphOf(graph);
        }
    }
    detail::OutputData output;
    output.id = NextId();
    output.name = std::move(name);
    output.player = &player;
    // Overwrites the id of an earlier output, which is how the output made last takes over the
    // player. The output keeps a plain pointer, which the player's destructor clears.
    player.driver_ = output.id;
    data->outputs.push_back(std::move(output));
    return GraphOutput(graph, data->outputs.back().id);
}

void GraphOutput::SetSource(const GraphNode& node) const {
    detail::GraphData* data = GraphOf(graph_);
    if (data == nullptr) return;
    for (detail::OutputData& output : data->outputs) {
        // A node of another graph, or an empty handle, is stored as 0, which leaves the output
        // without a source; unlike Connect, this logs nothing.
        if (output.id == id_) output.source = node.Graph() == graph_ ? node.Id() : 0;
    }
}

bool GraphOutput::IsValid() const {
    const detail::GraphData* data = GraphOf(graph_);
    return data != nullptr && std::any_of(data->outputs.begin(), data->outputs.end(),
                                          [&](const detail::OutputData& o) { return o.id == id_; });
}

}  // namespace engine::anim
