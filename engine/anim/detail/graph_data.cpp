/*
 * Advances an animation graph's clip nodes, blends the clips into the players they drive and fires
 * the clip events passed on the way. Evaluate moves time first, then Pose collects weighted clips,
 * sums them per target, writes the objects and only then dispatches events, so handlers see the
 * finished pose. A handler may destroy the graph or the player, so both are looked up again after
 * each dispatch before they are touched. Graphs owns the graphs, and Directory finds them by id
 * across the registered lists and a loose one.
 */
#include "engine/anim/detail/graph_data.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_player.h"
#include "engine/anim/clip_events.h"
#include "engine/anim/detail/pose.h"
#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "engine/loop/frame_loop.h"

namespace engine::anim::detail {

namespace {

// One clip node's part in a pose. The weight is the product along its path: an input of 0.5 in a
// mixer that itself has 0.4 gives 0.2. A node reached by two paths appears twice.
struct Share {
    const NodeData* node;
    float weight;
};

// Each clip player below `node` with the product of the mixer weights on its path.
void Collect(GraphData& graph, std::uint32_t node, float weight, int depth, std::vector<Share>& shares) {
    const NodeData* data = graph.Node(node);
    // A mixer fed by itself through others would never end; deep chains stop.
    if (data == nullptr || depth > 64) return;
    if (!data->mixer) {
        if (data->clip != nullptr) shares.push_back({data, weight});
        return;
    }
    for (const NodeData::Port& port : data->ports) {
        if (port.node != 0) Collect(graph, port.node, weight * port.weight, depth + 1, shares);
    }
}

float Dot(math::Quaternion a, math::Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// q and -q are the same turn, so q is flipped to the side of the sum; otherwise two nearly equal
// turns could cancel out.
void AddTurn(math::Quaternion& sum, math::Quaternion q, float weight) {
    const float sign = Dot(sum, q) < 0 ? -1.0f : 1.0f;
    sum.x += sign * weight * q.x;
    sum.y += sign * weight * q.y;
    sum.z += sign * weight * q.z;
    sum.w += sign * weight * q.w;
}

// The per-target sums of one pose.
struct Sums {
    std::vector<float> sums, weights, heaviest, steps;
    std::vector<math::Quaternion> turns;
    std::vector<math::Vector3> angles;
    std::vector<std::uint8_t> turned;
    // assign keeps the capacity from earlier poses. The -1 in heaviest lies below any weight that
    // counts, and turns start at all zeros, not identity, so that the start adds nothing to the
    // sum.
    void Reset(std::size_t count) {
        sums.assign(count, 0);
        weights.assign(count, 0);
        heaviest.assign(count, -1);
        steps.assign(count, 0);
        turns.assign(count, math::Quaternion{0, 0, 0, 0});
        angles.assign(count, {});
        turned.assign(count, 0);
    }
};

struct Occurrence {
    double at;
    const ClipEventRecord* event;
};

// The events of `clip` whose times fall in (from, to], each once, in time order.
void EventsIn(const Clip& clip, double from, double to, std::vector<Occurrence>& out) {
    out.clear();
    // A node that stands still or plays backwards fires nothing.
    if (!(to > from)) return;
    for (const ClipEventRecord& event : clip.events) {
        if (clip.loop && clip.length > 0) {
            // The first repeat of the event after `from`. With length 2, an event at 0.5 and a
            // step from 1.9 to 2.6, floor(0.7) + 1 is 1, so it is due at 2.5. A step over several
            // loops still fires it once.
            const double at = event.time + (std::floor((from - event.time) / clip.length) + 1) * clip.length;
            if (at > from && at <= to) out.push_back({at, &event});
        } else if (event.time > from && event.time <= to) {
            out.push_back({static_cast<double>(event.time), &event});
        }
    }
    // Clip order is not due order across a wrap: with length 2 and a step from 1 to 3, the event
    // at 1.5 is due at 1.5 and the one at 0.5 at 2.5.
    std::stable_sort(out.begin(), out.end(), [](const Occurrence& a, const Occurrence& b) { return a.at < b.at; });
}

// The play time to sample `clip` at: a loop's is wrapped here, in double, so a long play keeps
// its precision (Clip::LocalTime then leaves it as it is).
float SampleTime(const Clip& clip, double time) {
    if (!clip.loop || !(clip.length > 0) || !(time > 0) || std::isinf(time)) return static_cast<float>(time);
    const double wrapped = std::fmod(time, static_cast<double>(clip.length));
    return wrapped == 0 ? clip.length : static_cast<float>(wrapped);
}

}  // namespace

NodeData* GraphData::Node(std::uint32_t node) {
    for (NodeData& n : nodes) {
        if (n.id == node) return &n;
    }
    return nullptr;
}

void GraphData::Evaluate(float dt, AnimationPlayer* forced) {
    for (NodeData& node : nodes) {
        // A step that is not finite moves nothing, since one NaN would stay in the node's time for
        // good.
        if (!node.mixer && node.playing && std::isfinite(dt)) node.time += static_cast<double>(node.speed) * dt;
    }
    // Copied: an event handler may add outputs or destroy this graph.
    const std::uint32_t self = id;
    const std::vector<OutputData> driving = outputs;
    for (const OutputData& output : driving) {
        AnimationPlayer* player = output.player;
        // A player obeys one output at a time; outputs that are not its current driver are passed
        // over.
        if (player == nullptr || player->driver_ != output.id) continue;
        if (player != forced && (!player->ActiveAndEnabled() || player->Culled())) continue;
        Pose(output, *player);
        if (Registries().Find(self) == nullptr) return;
    }
    // Moved only after the last output, so outputs posed later in the pass still get the same
    // event window.
    for (NodeData& node : nodes) node.from = node.time;
}

void GraphData::Pose(const OutputData& output, AnimationPlayer& player) {
    std::vector<Share> shares;
    Collect(*this, output.source, 1, 0, shares);
    std::vector<const std::vector<int>*> bound;
    player.Refresh();
    for (const Share& share : shares) bound.push_back(&player.Bind(share.node->clip));

    // Counted after the binds, so that the sums cover each index they returned.
    const std::size_t count = player.targets_.size();
    // Reused across calls so a steady frame allocates nothing; the event handlers below may
    // evaluate again, but only after the sums were written.
    static thread_local Sums scratch;
    scratch.Reset(count);
    std::vector<float>& sums = scratch.sums;
    std::vector<float>& weights = scratch.weights;
    std::vector<float>& heaviest = scratch.heaviest;
    std::vector<float>& steps = scratch.steps;
    std::vector<math::Quaternion>& turns = scratch.turns;
    std::vector<math::Vector3>& angles = scratch.angles;
    std::vector<std::uint8_t>& turned = scratch.turned;
    for (std::size_t s = 0; s < shares.size(); ++s) {
        const float w = shares[s].weight;
        if (!(w > 0)) continue;
        const NodeData& node = *shares[s].node;
        const Clip& clip = *node.clip;
        std::fill(turned.begin(), turned.end(), std::uint8_t{0});
        const float time = SampleTime(clip, node.time);
        for (std::size_t c = 0; c < clip.curves.size(); ++c) {
            const int t = (*bound[s])[c];
            if (t < 0) continue;
            const auto target = static_cast<std::size_t>(t);
            const ClipCurve& curve = clip.curves[c];
            const float value = clip.Sample(curve, time);
            if (IsRotation(curve.property)) {
                // An axis the clip does not animate keeps its rest angle: a curve on rotation.y
                // alone still builds a full turn from the rest x and z.
                if (!turned[target]) angles[target] = player.targets_[target].restAngles;
                turned[target] = 1;
                const int axis = static_cast<int>(curve.property) - static_cast<int>(ClipProperty::RotationX);
                (axis == 0 ? angles[target].x : axis == 1 ? angles[target].y : angles[target].z) = value;
            } else if (curve.property == ClipProperty::Active) {
                weights[target] += w;
                // An on/off value cannot be averaged, so the heaviest clip decides; with equal
                // weights the first one collected wins.
                if (w > heaviest[target]) {
                    heaviest[target] = w;
                    steps[target] = value;
                }
            } else {
                sums[target] += w * value;
                weights[target] += w;
            }
        }
        for (std::size_t t = 0; t < count; ++t) {
            if (!turned[t]) continue;
            AddTurn(turns[t], math::Quaternion::FromEuler(angles[t].x, angles[t].y, angles[t].z), w);
            // Added once per clip, though up to three axis curves fed the turn.
            weights[t] += w;
        }
    }
    for (std::size_t t = 0; t < count; ++t) {
        AnimationPlayer::Target& target = player.targets_[t];
        if (target.object == nullptr) continue;
        // Weight short of 1 is filled from the rest pose: value 8 at weight 0.25 over a rest of 4
        // gives 2 + 3 = 5. Weights above 1 in total are divided out instead.
        const float rest = std::max(0.0f, 1 - weights[t]);
        if (target.property == ClipProperty::RotationX) {
            math::Quaternion q = turns[t];
            AddTurn(q, target.restTurn, rest);
            const float length = std::sqrt(Dot(q, q));
            // A sum that cancelled to zero has no direction to normalise, so the rest turn stands
            // in.
            target.object->localRotation = length > 0 ? math::Quaternion{q.x / length, q.y / length, q.z / length, q.w / length}
                                                      : target.restTurn;
        } else if (target.property == ClipProperty::Active) {
            WriteProperty(*target.object, target.property, heaviest[t] > 0 ? steps[t] : target.rest);
        } else {
            WriteProperty(*target.object, target.property, (sums[t] + rest * target.rest) / std::max(1.0f, weights[t]));
        }
    }

    if (player.suppressEvents) return;
    if (!std::any_of(shares.begin(), shares.end(), [](const Share& s) { return s.weight > 0 && !s.node->clip->events.empty(); }))
        return;
    std::vector<Occurrence> due;
    const std::uint32_t self = id;
    const core::ObjectRef<AnimationPlayer> alive(&player);
    for (const Share& share : shares) {
        if (!(share.weight > 0)) continue;
        const Clip& clip = *share.node->clip;
        EventsIn(clip, share.node->from, share.node->time, due);
        for (const Occurrence& occurrence : due) {
            const ClipEventRecord& record = *occurrence.event;
            const ClipEvent event{record.function, record.text,  record.number,         record.integer,
                                  record.object,   &clip,        record.time, share.weight};
            const bool handled = ClipEvents::Dispatch(player.Owner(), event, home != nullptr ? home->types : nullptr);
            // A handler destroyed the player: the rest of its step is gone.
            if (!alive) return;
            // Inserting the pair tells whether it is new, so a player warns once per clip and
            // function rather than on each pass.
            if (!handled && player.warned_.emplace(&clip, record.function).second) {
                core::Log::Warning("[Animation] " + player.Owner().Path() + ": no component handles the event " +
                                   record.function + " of the clip " + clip.name);
            }
            // A handler destroyed the graph or the player's object: the rest of the step is gone.
            if (Registries().Find(self) == nullptr) return;
        }
    }
}

GraphData* Graphs::Find(std::uint32_t graph) {
    if (graph == 0) return nullptr;
    for (auto& data : list) {
        if (data->id == graph) return data.get();
    }
    return nullptr;
}

void Graphs::Adopt(std::unique_ptr<GraphData> graph) {
    graph->home = this;
    list.push_back(std::move(graph));
    if (created) created();
}

// A loop that is inside a phase gets the graph; between phases the last entry of `phases` does,
// and with no entries the loose list.
Graphs& Directory::ForNewGraph() {
    for (Graphs* graphs : phases) {
        if (graphs->loop != nullptr && graphs->loop->CurrentPhase() != 0) return *graphs;
    }
    return phases.empty() ? loose : *phases.back();
}

Graphs* Directory::ForTable(const core::ObjectTable& table) {
    for (Graphs* graphs : phases) {
        if (graphs->loop != nullptr && &graphs->loop->Table() == &table) return graphs;
    }
    return nullptr;
}

GraphData* Directory::Find(std::uint32_t graph) {
    if (graph == 0) return nullptr;
    GraphData* found = loose.Find(graph);
    for (std::size_t i = 0; found == nullptr && i < phases.size(); ++i) found = phases[i]->Find(graph);
    return found;
}

// Ownership moves to the caller and the entry leaves its list; null when no list holds the id. The
// erase ends the use of the iterator, hence the break.
std::unique_ptr<GraphData> Directory::Take(std::uint32_t graph) {
    std::unique_ptr<GraphData> taken;
    ForEach([&](Graphs& graphs) {
        for (auto it = graphs.list.begin(); !taken && it != graphs.list.end(); ++it) {
            if ((*it)->id != graph) continue;
            taken = std::move(*it);
            graphs.list.erase(it);
            break;
        }
    });
    return taken;
}

// Both pointers lead into the live lists, so they hold only until the graph goes or its outputs
// change. An unknown id gives two nulls.
std::pair<GraphData*, OutputData*> Directory::Output(std::uint32_t output) {
    std::pair<GraphData*, OutputData*> found{nullptr, nullptr};
    if (output == 0) return found;
    ForEach([&](Graphs& graphs) {
        for (auto& data : graphs.list) {
            for (OutputData& o : data->outputs) {
                if (o.id == output) found = {data.get(), &o};
            }
        }
    });
    return found;
}

// Built on first use and shared by the whole process.
Directory& Registries() {
    static Directory directory;
    return directory;
}

}  // namespace engine::anim::detail
