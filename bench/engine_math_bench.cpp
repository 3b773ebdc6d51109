/*
 * Times turning the local transforms of a 10,000-node tree into world matrices, once through the
 * library's matrix type and once with float arithmetic written out inline. Both loops read one
 * shared scene and write to a buffer allocated before timing starts. A single forward pass is
 * enough because a parent's index is lower than its child's, so its world matrix is already
 * written in the same iteration.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"

namespace {

using engine::math::Matrix4x4;
using engine::math::Quaternion;
using engine::math::Vector3;

constexpr int kNodes = 10000;

// A scene tree of local transforms; each node's parent comes before it (the root has -1).
struct Scene {
    std::vector<Vector3> translation, scale;
    std::vector<Quaternion> rotation;
    std::vector<int> parent;

    Scene() {
        for (int i = 0; i < kNodes; ++i) {
            const float f = static_cast<float>(i);
            translation.push_back({f * 0.1f, 1 - f * 0.01f, 2 + f * 0.02f});
            scale.push_back({1 + (i % 3) * 0.1f, 1, 1 - (i % 5) * 0.05f});
            rotation.push_back(Quaternion::FromEuler(f * 0.7f, f * 1.3f, f * 0.3f));
            // A tree with four children per node: nodes 1 to 4 get parent 0, node 5 gets parent 1.
            // The root needs its own case, because (0 - 1) / 4 truncates to 0 and would make it
            // its own parent.
            parent.push_back(i == 0 ? -1 : (i - 1) / 4);
        }
    }
};

const Scene& TheScene() {
    // Built by the first call, which both benchmarks make before their timed loop.
    static const Scene scene;
    return scene;
}

// World matrices through the library: Compose, then the parent's product.
void BM_ComposeWorldMatrices(benchmark::State& state) {
    const Scene& s = TheScene();
    std::vector<Matrix4x4> world(kNodes);
    for (auto _ : state) {
        for (int i = 0; i < kNodes; ++i) {
            const Matrix4x4 local = Matrix4x4::Compose(s.translation[i], s.rotation[i], s.scale[i]);
            world[i] = s.parent[i] < 0 ? local : world[s.parent[i]] * local;
        }
        benchmark::DoNotOptimize(world.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ComposeWorldMatrices);

// The same arithmetic on plain row-major float[16] arrays, written out inline.
void BM_PlainFloatWorldMatrices(benchmark::State& state) {
    const Scene& s = TheScene();
    std::vector<float> world(static_cast<std::size_t>(kNodes) * 16);
    for (auto _ : state) {
        for (int i = 0; i < kNodes; ++i) {
            const Quaternion q = s.rotation[i];
            const Vector3 t = s.translation[i], sc = s.scale[i];
            const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
            const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
            const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
            // Each rotation column is multiplied by one scale axis and the translation fills the
            // last column. With no rotation, scale (2, 1, 1) and translation (5, 0, 0), the first
            // row is 2, 0, 0, 5.
            const float local[16] = {
                (1 - 2 * (yy + zz)) * sc.x, 2 * (xy - wz) * sc.y, 2 * (xz + wy) * sc.z, t.x,
                2 * (xy + wz) * sc.x, (1 - 2 * (xx + zz)) * sc.y, 2 * (yz - wx) * sc.z, t.y,
                2 * (xz - wy) * sc.x, 2 * (yz + wx) * sc.y, (1 - 2 * (xx + yy)) * sc.z, t.z,
                0, 0, 0, 1};
            float* out = &world[static_cast<std::size_t>(i) * 16];
            if (s.parent[i] < 0) {
                for (int k = 0; k < 16; ++k) out[k] = local[k];
                continue;
            }
            const float* p = &world[static_cast<std::size_t>(s.parent[i]) * 16];
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    // Row r of the parent times column c of the local matrix. Writing straight
                    // into out is fine since p is an earlier node's block and never overlaps it.
                    out[r * 4 + c] = p[r * 4] * local[c] + p[r * 4 + 1] * local[4 + c] +
                                     p[r * 4 + 2] * local[8 + c] + p[r * 4 + 3] * local[12 + c];
                }
            }
        }
        benchmark::DoNotOptimize(world.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_PlainFloatWorldMatrices);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: world_matrices BM_ComposeWorldMatrices BM_PlainFloatWorldMatrices 1.2
