#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/host/host.h"
#include "engine/host/test_world.h"
#include "engine/math/quaternion.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/rig.h"
#include "engine/render/tests/support/skinned_cylinder.h"
#include "engine/view/camera.h"

namespace {

namespace render = engine::render;
using engine::math::Vector3;

constexpr int kDisplays = 50;
constexpr int kVertices = 2000;
constexpr int kBones = 8;

// A chain of eight bones one unit apart along y.
std::shared_ptr<const render::Rig> Chain() {
    auto rig = std::make_shared<render::Rig>();
    for (int b = 0; b < kBones; ++b) {
        rig->bones.push_back({"Bone" + std::to_string(b), b - 1,
                              engine::math::Matrix4x4::Compose({0, static_cast<float>(b), 0}, {}, {1, 1, 1})});
    }
    return rig;
}

// A strip of 2,000 vertices up the chain, each weighted to four neighbouring bones.
render::Mesh Strip(const render::Rig& rig) {
    std::vector<Vector3> positions(kVertices), normals(kVertices, {0, 0, 1});
    std::vector<render::BoneWeight> weights(kVertices);
    for (int v = 0; v < kVertices; ++v) {
        positions[v] = {static_cast<float>(v % 10) * 0.1f, static_cast<float>(v) * kBones / kVertices, 0};
        const int near = std::min(v * kBones / kVertices, kBones - 4);
        // Weights as a loader leaves them: summing to 1.
        const float share[4] = {0.125f, 0.25f, 0.25f, 0.375f};
        for (int k = 0; k < 4; ++k) {
            weights[v].bone[k] = near + k;
            weights[v].weight[k] = share[k];
        }
    }
    std::vector<std::uint32_t> indices;
    for (std::uint32_t v = 0; v + 11 < kVertices; v += 2) indices.insert(indices.end(), {v, v + 10, v + 1});
    return render::testing::BoundMesh("strip", std::move(positions), std::move(normals), std::move(indices),
                                      std::move(weights), rig);
}

// 50 skinned characters of one strip each and their bone chains, in a headless host with a camera
// that sees them (the frame records nothing, so a frame is the host's own work).
struct Crowd {
    engine::host::HostOptions Options() {
        engine::host::HostOptions options;
        options.keepRecords = false;
        return options;
    }
    engine::host::testing::World world{Options()};
    engine::host::Host& host = world.host();
    std::shared_ptr<const render::Rig> rig = Chain();
    render::Mesh mesh = Strip(*rig);
    render::Shader shader;
    render::Material material{&shader, "skin"};
    std::vector<engine::core::SceneObject*> bones;
    std::vector<render::SkinnedMeshDisplay*> displays;

    Crowd() {
        shader.passes.push_back({});
        shader.passes.back().tag = "SRPDefaultUnlit";
        engine::core::SceneObject& eye = host.Table().Create("Eye");
        eye.localPosition = {0, 0, -50};
        eye.Add<engine::view::Camera>();
        for (int d = 0; d < kDisplays; ++d) {
            engine::core::SceneObject& character = host.Table().Create("Character");
            character.localPosition = {static_cast<float>(d % 10) - 5, static_cast<float>(d / 10) * 2 - 5, 0};
            engine::core::SceneObject* parent = &character;
            for (int b = 0; b < kBones; ++b) {
                engine::core::SceneObject& bone = host.Table().Create("Bone" + std::to_string(b), parent);
                bone.localPosition = {0, b == 0 ? 0.0f : 1.0f, 0};
                bones.push_back(&bone);
                parent = &bone;
            }
            auto& display = character.Add<render::SkinnedMeshDisplay>();
            display.sharedMesh = &mesh;
            display.rig = rig;
            display.materials = {&material};
            display.localBounds = {{0, 4, 0}, {5, 5, 5}};
            displays.push_back(&display);
        }
        host.Step();
    }
    // Turns every bone a little further.
    void MoveBones(float angle) {
        const auto turn = engine::math::Quaternion::FromEuler(0, 0, angle);
        for (engine::core::SceneObject* bone : bones) bone->localRotation = turn;
    }
};

// A frame's skinning step with every bone moved.
void BM_SkinAllBonesMoved(benchmark::State& state) {
    Crowd crowd;
    float angle = 0;
    for (auto _ : state) {
        crowd.MoveBones(angle += 0.01f);
        render::SkinnedMeshDisplay::SkinAll();
        benchmark::DoNotOptimize(crowd.displays.front()->Deformed()->positions.data());
    }
}
BENCHMARK(BM_SkinAllBonesMoved);

// The same vertices in one flat array, each blended from the same four skin matrices per display,
// by a plain loop.
void BM_PlainSkinLoop(benchmark::State& state) {
    Crowd crowd;
    crowd.MoveBones(10);
    render::SkinnedMeshDisplay::SkinAll();
    struct Affine {
        float m[12];
    };
    // Each display's skin matrices as the step found them: the deformed result of a unit basis.
    std::vector<Affine> skins(static_cast<std::size_t>(kDisplays * kBones));
    const auto inverse = crowd.rig->InverseBindPoses();
    for (int d = 0; d < kDisplays; ++d) {
        const auto toDisplay = crowd.displays[d]->Owner().LocalToWorld().Inverse();
        for (int b = 0; b < kBones; ++b) {
            const auto m = toDisplay * crowd.bones[static_cast<std::size_t>(d * kBones + b)]->LocalToWorld() * inverse[b];
            for (int e = 0; e < 12; ++e) skins[static_cast<std::size_t>(d * kBones + b)].m[e] = m(e / 4, e % 4);
        }
    }
    const std::size_t count = static_cast<std::size_t>(kDisplays) * kVertices;
    std::vector<Vector3> positions(count), normals(count), outPositions(count), outNormals(count);
    std::vector<render::BoneWeight> weights(count);
    for (std::size_t i = 0; i < count; ++i) {
        positions[i] = crowd.mesh.Positions()[i % kVertices];
        normals[i] = crowd.mesh.Normals()[i % kVertices];
        weights[i] = crowd.mesh.BoneWeights()[i % kVertices];
        for (int& bone : weights[i].bone) bone += static_cast<int>(i / kVertices) * kBones;
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            const render::BoneWeight& w = weights[i];
            float m[12] = {};
            for (int k = 0; k < 4; ++k) {
                const float* s = skins[static_cast<std::size_t>(w.bone[k])].m;
                for (int e = 0; e < 12; ++e) m[e] += w.weight[k] * s[e];
            }
            const Vector3 p = positions[i], n = normals[i];
            outPositions[i] = {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                               m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
            const Vector3 t{m[0] * n.x + m[1] * n.y + m[2] * n.z, m[4] * n.x + m[5] * n.y + m[6] * n.z,
                            m[8] * n.x + m[9] * n.y + m[10] * n.z};
            const float length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
            outNormals[i] = {t.x / length, t.y / length, t.z / length};
        }
        benchmark::DoNotOptimize(outPositions.data());
        benchmark::DoNotOptimize(outNormals.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainSkinLoop);

// The skinning step in a frame where no bone moved.
void BM_SkinNothingMoved(benchmark::State& state) {
    Crowd crowd;
    render::SkinnedMeshDisplay::SkinAll();
    for (auto _ : state) {
        render::SkinnedMeshDisplay::SkinAll();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SkinNothingMoved);

// A whole host frame over the same objects with nothing moving (culling and drawing the 50
// displays included).
void BM_StillHostFrame(benchmark::State& state) {
    Crowd crowd;
    for (auto _ : state) crowd.host.Step();
}
BENCHMARK(BM_StillHostFrame);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: skinning_frame BM_SkinAllBonesMoved BM_PlainSkinLoop 1.3
// pair: skinning_still BM_SkinNothingMoved BM_StillHostFrame 0.05
