/*
 * Times two kinds of work against plain loops over similar data: advancing 10,000 particles by one
 * frame, and joining the seven meshes of an outfit into one. The emitters, particles and source
 * meshes are set up before timing starts. The mesh benchmarks do build their result anew in each
 * iteration, so creating and freeing it counts on both sides.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/math/global_random.h"
#include "engine/particles/particle_emitter.h"
#include "engine/particles/particle_phase.h"
#include "engine/render/mesh.h"

namespace {

using engine::math::Vector3;
namespace particles = engine::particles;
namespace render = engine::render;

constexpr int kEmitters = 20;
constexpr int kPerEmitter = 500;
constexpr double kStep = 1.0 / 60;

// 20 emitters of 500 long-lived moving particles each: a frame only ages and moves them.
struct Effects {
    engine::core::ObjectTable table;
    Effects() {
        for (int i = 0; i < kEmitters; ++i) {
            auto& emitter = table.Create("Effect").Add<particles::ParticleEmitter>();
            emitter.playOnAwake = false;
            // Set after Add has returned, playOnAwake may come too late for an emitter that Add
            // already started, so Stop is called as well. The particles are then the 500 that Emit
            // asks for below.
            emitter.Stop();
            // At 1/60 per frame a particle would need 60 billion frames to reach this age, so the
            // number of particles holds steady while timing.
            emitter.start.lifetime = 1e9f;
            emitter.start.speed = {0.5f, 2};
            emitter.shape.kind = particles::ShapeSettings::Kind::Sphere;
            emitter.Emit(kPerEmitter);
        }
    }
};

void BM_ParticleFrame(benchmark::State& state) {
    // StepAll takes no list of emitters, so this local looks unused in the loop, but it has to
    // live until the loop ends to keep the emitters there.
    Effects effects;
    for (auto _ : state) {
        particles::ParticlePhase::StepAll(kStep);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParticleFrame);

// The same particles' positions and ages advanced by a plain loop over one array.
void BM_PlainParticleLoop(benchmark::State& state) {
    std::vector<particles::Particle> moving(static_cast<std::size_t>(kEmitters * kPerEmitter));
    for (particles::Particle& m : moving) m.velocity = {engine::math::GlobalRandom::Value(), 1, 0};
    // Converted once, so the loop works in float throughout.
    const auto dt = static_cast<float>(kStep);
    for (auto _ : state) {
        for (particles::Particle& m : moving) {
            m.age += dt;
            m.position = m.position + m.velocity * dt;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainParticleLoop);

// A body of 8,000 vertices and six accessories of 2,000, with normals, uv0 and bone weights:
// 20,000 vertices in all, as a dressed avatar has.
struct Outfit {
    std::vector<render::Mesh> pieces;
    Outfit() {
        for (int piece = 0; piece < 7; ++piece) {
            const std::size_t vertices = piece == 0 ? 8000 : 2000;
            render::Mesh mesh(piece == 0 ? "body" : "accessory");
            std::vector<Vector3> positions(vertices), normals(vertices, {0, 0, 1});
            std::vector<engine::math::Vector2> uv(vertices);
            std::vector<render::BoneWeight> weights(vertices);
            for (std::size_t v = 0; v < vertices; ++v) {
                // Vertices lie in rows of 100, with one z plane per piece: vertex 250 of the body
                // is at (50, 2, 0).
                positions[v] = {static_cast<float>(v % 100), static_cast<float>(v / 100), static_cast<float>(piece)};
                uv[v] = {positions[v].x / 100, positions[v].y / 100};
                // Bones run from 0 to 19 and repeat, matching the 20 bind poses set below. A
                // vertex follows one bone with its full weight.
                weights[v].bone[0] = static_cast<int>(v % 20);
                weights[v].weight[0] = 1;
            }
            std::vector<std::uint32_t> indices;
            // Each triangle takes two neighbours in one row and one vertex in the next row. The
            // limit keeps v + 100 inside the mesh: with 2,000 vertices the last v is 1898, its
            // highest index is 1998, and there are 950 triangles. Since v is even, v + 1 never
            // slips into the next row.
            for (std::uint32_t v = 0; v + 101 < vertices; v += 2) indices.insert(indices.end(), {v, v + 100, v + 1});
            mesh.SetPositions(positions);
            mesh.SetNormals(normals);
            mesh.SetUv(0, uv);
            mesh.SetBoneWeights(weights);
            mesh.SetBindPoses(std::vector<engine::math::Matrix4x4>(20, engine::math::Matrix4x4::Identity()));
            mesh.SetIndices(0, indices);
            pieces.push_back(std::move(mesh));
        }
    }
};

void BM_CombineOutfit(benchmark::State& state) {
    const Outfit outfit;
    std::vector<render::CombineEntry> entries;
    // The entries hold addresses of the meshes in pieces, which stay valid because the outfit is
    // complete and const by now.
    for (const render::Mesh& piece : outfit.pieces) entries.push_back({&piece, 0, {}});
    for (auto _ : state) {
        render::Mesh combined("avatar");
        combined.Combine(entries, false, false);
        benchmark::DoNotOptimize(combined.Positions().data());
    }
}
BENCHMARK(BM_CombineOutfit);

// The same arrays copied end to end into new ones, indices offset, bone indices as they are.
void BM_CopyOutfitArrays(benchmark::State& state) {
    const Outfit outfit;
    std::size_t total = 0;
    // 8,000 + 6 × 2,000 = 20,000. Reserving this much below means the vertex arrays never
    // reallocate while they are filled.
    for (const render::Mesh& piece : outfit.pieces) total += piece.VertexCount();
    for (auto _ : state) {
        std::vector<Vector3> positions, normals;
        std::vector<engine::math::Vector4> uv;
        std::vector<render::BoneWeight> weights;
        std::vector<std::vector<std::uint32_t>> indices;
        positions.reserve(total);
        normals.reserve(total);
        uv.reserve(total);
        weights.reserve(total);
        for (const render::Mesh& piece : outfit.pieces) {
            // Has to be read before positions grows: it is the number of vertices already copied,
            // and so the offset for this piece's indices. It is 0 for the body and 8,000 for the
            // first accessory, whose index 5 becomes 8005.
            const auto base = static_cast<std::uint32_t>(positions.size());
            positions.insert(positions.end(), piece.Positions().begin(), piece.Positions().end());
            normals.insert(normals.end(), piece.Normals().begin(), piece.Normals().end());
            uv.insert(uv.end(), piece.Uv(0).begin(), piece.Uv(0).end());
            weights.insert(weights.end(), piece.BoneWeights().begin(), piece.BoneWeights().end());
            // Each piece keeps an index list of its own, so the result has seven.
            std::vector<std::uint32_t>& sub = indices.emplace_back();
            sub.reserve(piece.Indices(0).size());
            for (const std::uint32_t i : piece.Indices(0)) sub.push_back(base + i);
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(weights.data());
    }
}
BENCHMARK(BM_CopyOutfitArrays);

}  // namespace

// pair: particles_frame BM_ParticleFrame BM_PlainParticleLoop 1.5
// pair: mesh_combine BM_CombineOutfit BM_CopyOutfitArrays 2
