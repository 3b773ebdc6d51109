/*
 * Times three kinds of navigation work, each as a pair of benchmarks: building the navigation data
 * with and without boxes, stepping agents with avoidance on and off, and finding paths through the
 * engine or by direct Detour calls. They share one home layout, and the fixed seeds give both
 * sides of a pair the same input. The agent and path benchmarks first build the data, then add it
 * to a world, and only then ask for paths.
 */
#include <benchmark/benchmark.h>

#include <DetourNavMeshQuery.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"
#include "engine/math/quaternion.h"
#include "engine/nav/nav.h"

namespace {

using engine::math::Box;
using engine::math::Matrix4x4;
using engine::math::Quaternion;
using engine::math::Vector3;
namespace nav = engine::nav;

// A 40 × 30 home: its floor, 50 rectangle blockers and 20 cloud boxes, placed from a fixed seed.
struct Home {
    engine::render::Mesh floor{"floor"};
    std::vector<nav::BuildSource> plain, boxed;
    nav::BuildSettings settings;
    // The x and z values reach half a unit past the floor's outermost corners at 20 and 15.
    Box bounds{{0, 0, 0}, {20.5f, 5, 15.5f}};

    Home() {
        floor.SetPositions({{-20, 0, -15}, {20, 0, -15}, {20, 0, 15}, {-20, 0, 15}});
        // Two triangles sharing the diagonal from corner 0 to corner 2. Both are wound so that the
        // cross product of their edges points up, along +y.
        floor.SetIndices(0, {0, 2, 1, 0, 3, 2});
        nav::BuildSource ground;
        // Points into this same object, and the copy in boxed does too, so a Home has to stay
        // where it was built.
        ground.mesh = &floor;
        plain.push_back(ground);
        boxed = plain;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-18, 18), z(-13, 13), size(0.5f, 2.5f);
        for (int i = 0; i < 50; ++i) {
            nav::BuildSource blocker;
            blocker.size = {size(random) + 0.2f, 1, size(random) + 0.2f};
            blocker.placement = Matrix4x4::Compose({x(random), 0, z(random)}, Quaternion::FromEuler(0, i % 2 ? 45.0f : 0.0f, 0),
                                                   {1, 1, 1});
            blocker.area = 1;
            boxed.push_back(blocker);
        }
        for (int i = 0; i < 20; ++i) {
            nav::BuildSource cloud;
            cloud.size = {1.53f, 2000, 1.1475f};
            cloud.placement = Matrix4x4::Compose({x(random), 1000, z(random)}, Quaternion::Identity(), {1, 1, 1});
            cloud.area = 1;
            boxed.push_back(cloud);
        }
    }
};

void Update(benchmark::State& state, bool boxes) {
    Home home;
    // Kept across iterations, so each update after the first runs on data that has been built
    // before.
    nav::NavData data;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        data.UpdateSync(boxes ? home.boxed : home.plain, home.settings, home.bounds);
        // The clock surrounds UpdateSync alone, so update_ms is the mean time of that call: 300 ms
        // over 100 iterations gives 3.
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(data.PolygonCount());
    }
    state.counters["update_ms"] = total / static_cast<double>(state.iterations());
}
void BM_NavUpdateWithBoxes(benchmark::State& state) { Update(state, true); }
BENCHMARK(BM_NavUpdateWithBoxes)->Unit(benchmark::kMillisecond);
void BM_NavUpdateFloorOnly(benchmark::State& state) { Update(state, false); }
BENCHMARK(BM_NavUpdateFloorOnly)->Unit(benchmark::kMillisecond);

// 100 agents walking between places spread over the home, one frame per iteration; each walks back once it arrives
// (warped to its other end).
void Agents(benchmark::State& state, nav::AvoidanceQuality quality) {
    Home home;
    // Each of these locals is declared after the ones it is made from. They are destroyed in
    // reverse, so the registration goes before the data and the world, and the loop before the
    // table.
    engine::core::ObjectTable table;
    engine::loop::FrameLoop loop(table);
    nav::NavWorld world(loop);
    nav::NavData data;
    data.UpdateSync(home.boxed, home.settings, home.bounds);
    const auto registration = world.Add(data);
    std::vector<nav::NavigationAgent*> agents;
    std::vector<std::array<Vector3, 2>> ends;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-18, 18), z(-13, 13);
    for (int i = 0; i < 100; ++i) {
        nav::NavigationAgent& agent = table.Create("agent").Add<nav::NavigationAgent>();
        agent.avoidanceQuality = quality;
        agent.radius = 0.3f;
        agent.speed = 2;
        agent.acceleration = 100;
        agent.stoppingDistance = 0.1f;
        // The first place is where the agent starts and the second is where it is heading; the
        // swap on arrival keeps that meaning.
        ends.push_back({Vector3{x(random), 0, z(random)}, Vector3{x(random), 0, z(random)}});
        agent.Warp(ends.back()[0]);
        agents.push_back(&agent);
    }
    // Searches from the agent's current nextPosition, so a Warp has to come before this call, not
    // after it.
    const auto send = [&](std::size_t i) {
        nav::NavPath path;
        world.FindPath(agents[i]->nextPosition(), ends[i][1], 1, path);
        agents[i]->SetPath(path);
    };
    for (std::size_t i = 0; i < agents.size(); ++i) send(i);
    // A fixed step of 1/60, so the simulated movement doesn't depend on how long an iteration
    // really takes.
    const engine::loop::FrameInput frame{1.0 / 60, 1.0 / 60, {}};
    for (auto _ : state) {
        loop.Step(frame);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (agents[i]->remainingDistance() <= agents[i]->stoppingDistance) {
                // An agent going from A to B now holds {B, A}: the warp puts it exactly on B,
                // closing the gap that stoppingDistance allows, and send directs it to A. This
                // keeps the agents supplied with new trips for as long as the benchmark runs.
                std::swap(ends[i][0], ends[i][1]);
                agents[i]->Warp(ends[i][0]);
                send(i);
            }
        }
    }
}
void BM_NavAgentsAvoiding(benchmark::State& state) { Agents(state, nav::AvoidanceQuality::Good); }
BENCHMARK(BM_NavAgentsAvoiding);
void BM_NavAgentsAvoidanceOff(benchmark::State& state) { Agents(state, nav::AvoidanceQuality::Off); }
BENCHMARK(BM_NavAgentsAvoidanceOff);

// 1,000 paths across the home: through FindPath, and through the Detour calls it makes (nearest
// polygons, the any-angle search, corners) alone on the same mesh.
struct Trips {
    Home home;
    // Members are initialised in the order declared, and the loop needs the table just as the
    // world needs the loop, so this order has to stay.
    engine::core::ObjectTable table;
    engine::loop::FrameLoop loop{table};
    nav::NavWorld world{loop};
    nav::NavData data;
    nav::NavWorld::Registration registration;
    std::vector<std::array<Vector3, 2>> trips;

    Trips() {
        data.UpdateSync(home.boxed, home.settings, home.bounds);
        registration = world.Add(data);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> z(-14, 14);
        // Each trip runs from x -19 to x 19, nearly the full 40 units, so it has to get past the
        // blockers in between.
        for (int i = 0; i < 1000; ++i) trips.push_back({Vector3{-19, 0, z(random)}, Vector3{19, 0, z(random)}});
    }
};

void BM_NavFindPaths(benchmark::State& state) {
    Trips trips;
    nav::NavPath path;
    for (auto _ : state) {
        for (const auto& [from, to] : trips.trips) {
            trips.world.FindPath(from, to, 1, path);
            benchmark::DoNotOptimize(path.corners.data());
        }
    }
}
BENCHMARK(BM_NavFindPaths)->Unit(benchmark::kMillisecond);

void BM_DetourPathsAlone(benchmark::State& state) {
    Trips trips;
    dtNavMeshQuery& query = *trips.data.DetourQuery();
    dtQueryFilter filter;
    // Built from the same 1 that BM_NavFindPaths passes to FindPath, so both searches ask for the
    // same areas.
    filter.setIncludeFlags(trips.data.DetourFlags(1));
    // Half sizes of the search box around a point: 2 to each side in x and z, 4 up and down.
    const float extents[3] = {2, 4, 2};
    std::array<dtPolyRef, 256> polys{};
    std::array<float, 3 * 256> corners{};
    for (auto _ : state) {
        for (const auto& [from, to] : trips.trips) {
            dtPolyRef a = 0, b = 0;
            float start[3], end[3];
            // Detour reads three floats from this address, which relies on x, y and z lying next
            // to each other. If no polygon is near, the reference stays 0, the search fails to
            // start, count stays 0 and the corner step is skipped.
            query.findNearestPoly(&from.x, extents, &filter, &a, start);
            query.findNearestPoly(&to.x, extents, &filter, &b, end);
            int count = 0, cornerCount = 0;
            dtStatus status = query.initSlicedFindPath(a, b, start, end, &filter, DT_FINDPATH_ANY_ANGLE);
            while (dtStatusInProgress(status)) status = query.updateSlicedFindPath(4096, nullptr);
            // The loop above runs the search in slices of up to 4096 steps until it is no longer
            // in progress. At most 256 polygons are written, the size of polys.
            if (dtStatusSucceed(status)) query.finalizeSlicedFindPath(polys.data(), &count, 256);
            if (count > 0) {
                query.findStraightPath(start, end, polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount, 256);
            }
            benchmark::DoNotOptimize(corners.data());
        }
    }
}
BENCHMARK(BM_DetourPathsAlone)->Unit(benchmark::kMillisecond);

}  // namespace

// pair: nav_update_boxes BM_NavUpdateWithBoxes BM_NavUpdateFloorOnly 1.3
// pair: nav_agents_avoidance BM_NavAgentsAvoiding BM_NavAgentsAvoidanceOff 2
// pair: nav_find_paths BM_NavFindPaths BM_DetourPathsAlone 1.2
