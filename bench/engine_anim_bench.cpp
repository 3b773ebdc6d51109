/*
 * Times two ways of posing a crowd from the same three weighted clips: an animation graph with one
 * mixer per character, and a hand-written loop that samples and blends. Both build a Crowd before
 * the timed loop, so set-up is not measured, and only the graph benchmark calls MakeGraphs. Each
 * iteration then moves the time on by 1/60 and poses every tree.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip.h"
#include "engine/core/object_table.h"

namespace {

using engine::anim::AnimationGraph;
using engine::anim::AnimationPlayer;
using engine::anim::Clip;
using engine::anim::ClipPlayer;
using engine::anim::ClipProperty;
using engine::anim::MixerNode;
using engine::math::Curve;

constexpr int kGraphs = 100;
constexpr int kObjects = 20;
// The weights add up to 1, so the blended x needs no division afterwards: part 4 has x 4, 5 and 6
// in the three clips at time 0 and gets 0.8 + 1.5 + 3 = 5.3.
constexpr float kWeights[3] = {0.2f, 0.3f, 0.5f};

// 100 characters of 20 parts each, every part moved on x and turned on z by three mixed clips.
struct Crowd {
    engine::core::ObjectTable table;
    std::vector<std::shared_ptr<const Clip>> clips;
    std::vector<engine::core::SceneObject*> roots;
    std::vector<AnimationGraph> graphs;

    Crowd() {
        for (int k = 0; k < 3; ++k) {
            auto clip = std::make_shared<Clip>();
            clip->length = 1;
            clip->loop = true;
            for (int i = 0; i < kObjects; ++i) {
                // Must spell the name of a child created under each root below, since the curve
                // finds its part by this path.
                const std::string path = "Part" + std::to_string(i);
                // Differs by part and clip, so the mixed poses differ too: part 2 in clip 1 has v
                // = 3, its x going from 3 to 4 and back, its z from 0 to 270.
                const auto v = static_cast<float>(i + k);
                clip->curves.push_back({path, ClipProperty::PositionX, Curve({{0, v, 1, 1}, {0.5f, v + 1, 0, 0}, {1, v, -1, -1}})});
                clip->curves.push_back({path, ClipProperty::RotationZ, Curve({{0, 0, 90, 90}, {1, 90 * v, 90, 90}})});
            }
            clips.push_back(std::move(clip));
        }
        for (int g = 0; g < kGraphs; ++g) {
            engine::core::SceneObject& root = table.Create("Body" + std::to_string(g));
            for (int i = 0; i < kObjects; ++i) table.Create("Part" + std::to_string(i), &root);
            roots.push_back(&root);
        }
    }
    // This body runs before the members are destroyed, so the graphs go while the table with their
    // players still exists. Without MakeGraphs the list is empty.
    ~Crowd() {
        for (const AnimationGraph& graph : graphs) graph.Destroy();
    }

    // Meant to be called once per Crowd: another call would add a second graph and player for
    // every root.
    void MakeGraphs() {
        for (engine::core::SceneObject* root : roots) {
            AnimationGraph graph = AnimationGraph::Create("body", engine::anim::TimeMode::Manual);
            MixerNode mixer = MixerNode::Create(graph, 3);
            for (int k = 0; k < 3; ++k) mixer.Connect(k, ClipPlayer::Create(graph, clips[static_cast<std::size_t>(k)]), kWeights[k]);
            engine::anim::GraphOutput::Create(graph, "out", root->Add<AnimationPlayer>()).SetSource(mixer);
            graphs.push_back(graph);
        }
    }
};

void BM_GraphMixerEvaluate(benchmark::State& state) {
    Crowd crowd;
    crowd.MakeGraphs();
    for (auto _ : state) {
        for (const AnimationGraph& graph : crowd.graphs) graph.Evaluate(1.0f / 60);
        benchmark::DoNotOptimize(crowd.roots.back()->Children().back()->localPosition);
    }
}
BENCHMARK(BM_GraphMixerEvaluate);

// The same clips sampled into each tree one by one, their values read back and blended by hand.
void BM_SampleIntoAndBlend(benchmark::State& state) {
    Crowd crowd;
    std::vector<float> x(kObjects);
    std::vector<engine::math::Quaternion> turn(kObjects);
    float time = 0;
    for (auto _ : state) {
        // Runs on past the clips' length of 1, which is why they are set to loop.
        time += 1.0f / 60;
        for (engine::core::SceneObject* root : crowd.roots) {
            const auto& parts = root->Children();
            std::fill(x.begin(), x.end(), 0.0f);
            std::fill(turn.begin(), turn.end(), engine::math::Quaternion{0, 0, 0, 0});
            for (int k = 0; k < 3; ++k) {
                // Each clip is sampled into the same parts, so its values must be added up below
                // before the next clip overwrites them.
                crowd.clips[static_cast<std::size_t>(k)]->SampleInto(*root, time);
                for (int i = 0; i < kObjects; ++i) {
                    const engine::math::Quaternion q = parts[static_cast<std::size_t>(i)]->localRotation;
                    engine::math::Quaternion& t = turn[static_cast<std::size_t>(i)];
                    // q and -q are the same rotation, so a q pointing away from the sum is flipped
                    // to keep the two from cancelling out. For the first clip the sum is zero and
                    // the sign stays 1.
                    const float sign = t.x * q.x + t.y * q.y + t.z * q.z + t.w * q.w < 0 ? -1.0f : 1.0f;
                    const float w = kWeights[k] * sign;
                    t = {t.x + w * q.x, t.y + w * q.y, t.z + w * q.z, t.w + w * q.w};
                    x[static_cast<std::size_t>(i)] += kWeights[k] * parts[static_cast<std::size_t>(i)]->localPosition.x;
                }
            }
            for (int i = 0; i < kObjects; ++i) {
                const engine::math::Quaternion& t = turn[static_cast<std::size_t>(i)];
                // A weighted sum of unit quaternions is usually shorter than 1. With the signs
                // aligned its squared length is at least 0.04 + 0.09 + 0.25 = 0.38, so the
                // division below never meets zero.
                const float length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z + t.w * t.w);
                parts[static_cast<std::size_t>(i)]->localPosition.x = x[static_cast<std::size_t>(i)];
                parts[static_cast<std::size_t>(i)]->localRotation = {t.x / length, t.y / length, t.z / length, t.w / length};
            }
        }
        benchmark::DoNotOptimize(crowd.roots.back()->Children().back()->localPosition);
    }
}
BENCHMARK(BM_SampleIntoAndBlend);

}  // namespace

// pair: anim_graph_mixer BM_GraphMixerEvaluate BM_SampleIntoAndBlend 1.5
