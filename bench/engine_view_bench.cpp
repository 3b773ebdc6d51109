#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/math/matrix4x4.h"
#include "engine/physics/shapes.h"
#include "engine/platform/headless_platform.h"
#include "engine/view/camera.h"

namespace {

using engine::math::Matrix4x4;
using engine::math::Quaternion;
using engine::math::Ray;
using engine::math::Vector3;

constexpr int kPoints = 10000;
constexpr int kBoxes = 1000;

// A world camera over a field of points, as the world UI holder places its roots each frame.
struct Projection {
    engine::core::ObjectTable table;
    engine::platform::DisplayFacts display = engine::platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    engine::view::Camera* camera = nullptr;
    std::vector<Vector3> points;
    std::vector<Vector3> screen = std::vector<Vector3>(kPoints);

    Projection() {
        engine::view::Cameras::UseDisplay(&display);
        engine::core::SceneObject& object = table.Create("Main camera");
        object.localPosition = {0, 40, -40};
        object.localRotation = Quaternion::FromEuler(45, 0, 0);
        camera = &object.Add<engine::view::Camera>();
        camera->SetProjection(Matrix4x4::Perspective(5, 1920.0f / 1080, 10, 200));
        for (int i = 0; i < kPoints; ++i) points.push_back({(i % 100) * 0.4f - 20, 0, (i / 100) * 0.4f - 20});
    }
};

Projection& TheProjection() {
    static Projection projection;
    return projection;
}

// The camera's mapping, taken once a frame, over every point.
void BM_CameraWorldToScreen(benchmark::State& state) {
    Projection& p = TheProjection();
    for (auto _ : state) {
        const engine::view::ScreenMapping mapping = p.camera->Mapping();
        for (int i = 0; i < kPoints; ++i) p.screen[i] = mapping.WorldToScreen(p.points[i]);
        benchmark::DoNotOptimize(p.screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_CameraWorldToScreen);

// The same points through one precomputed world-to-clip matrix, divided and scaled to pixels.
void BM_PlainMatrixWorldToScreen(benchmark::State& state) {
    Projection& p = TheProjection();
    const Matrix4x4 clip = p.camera->Projection() * p.camera->WorldToView();
    const float halfWidth = 960, halfHeight = 540;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            const Vector3 w = p.points[i];
            const auto row = [&](int r) { return clip(r, 0) * w.x + clip(r, 1) * w.y + clip(r, 2) * w.z + clip(r, 3); };
            const float cw = row(3);
            p.screen[i] = {(row(0) / cw + 1) * halfWidth, (row(1) / cw + 1) * halfHeight, cw};
        }
        benchmark::DoNotOptimize(p.screen.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PlainMatrixWorldToScreen);

// 1,000 turned boxes over a 100 × 100 field, and a ray across it.
struct Boxes {
    engine::core::ObjectTable table;
    std::vector<engine::physics::SolidBox*> boxes;
    Ray ray{{-60, 5, -60}, {1, -0.05f, 1}};

    Boxes() {
        for (int i = 0; i < kBoxes; ++i) {
            engine::core::SceneObject& object = table.Create("Box");
            object.localPosition = {(i % 32) * 3.2f - 50, 0, (i / 32) * 3.2f - 50};
            object.localRotation = Quaternion::FromEuler(0, static_cast<float>(i % 90), 0);
            auto& box = object.Add<engine::physics::SolidBox>();
            box.size = {2, 4, 2};
            boxes.push_back(&box);
        }
    }
};

Boxes& TheBoxes() {
    static Boxes boxes;
    return boxes;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The cast: the enabled boxes on masked layers, the ten nearest in order.
void BM_CastOverSolidBoxes(benchmark::State& state) {
    Boxes& b = TheBoxes();
    std::vector<engine::physics::Hit> hits(10);
    for (auto _ : state) {
        const int count = engine::physics::RayQueries::Cast(b.ray, kInfinity, {0xFFFFFFFFu}, hits);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_CastOverSolidBoxes);

// The same box tests in a plain loop over the boxes, keeping every hit.
void BM_LoopOfBoxTests(benchmark::State& state) {
    Boxes& b = TheBoxes();
    std::vector<engine::physics::Hit> hits;
    hits.reserve(kBoxes);
    for (auto _ : state) {
        hits.clear();
        for (const engine::physics::SolidBox* box : b.boxes) {
            if (const auto hit = box->Intersect(b.ray, kInfinity)) hits.push_back(*hit);
        }
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_LoopOfBoxTests);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: camera_world_to_screen BM_CameraWorldToScreen BM_PlainMatrixWorldToScreen 1.3
// pair: solid_box_cast BM_CastOverSolidBoxes BM_LoopOfBoxTests 1.2
