/*
 * Checks how the ghost path trail is spaced, timed, cut short and ended, and how the search around
 * a start cloud picks an object. Most tests build a TrailWorld, place entities over its clouds,
 * call ShowGhostPath and advance frames, then count the trail's draws in the last frame record.
 * The trail's state is static, so the fixture resets it when it is built and again when it goes.
 * Paths are listed from the target's cloud to the player's end.
 */
#include "client/world/guidance/ghost_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/kernel/engine_seams.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/world/clouds/tests/support/cloud_world.h"
#include "client/world/entity/entity_clouds.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/world_services.h"
#include "engine/host/frame_record.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;
using testing::CloudWorld;
using testing::ConnectedGrid;
using testing::FakeClouds;
using testing::TapRecorder;

TEST(GhostPath, SegmentsGetOneDotAbout1_53UnitsApartRoundedHalfToEven) {
    struct Case {
        const char* name;
        float length;
        std::size_t dots;
    };
    const Case cases[] = {
        {"A segment of 0.7 units gets no dot", 0.7f, 0},
        {"one of 2.3 units gets 2 dots (2.3 / 1.53 rounds to 2)", 2.3f, 2},
        {"exactly half a spacing rounds to even: none", 0.765f, 0},
        {"one and a half spacings round to even: 2", 2.295f, 2},
        {"zero length", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GhostPathPoint> points;
        const Vector3 prev{1, 0, 2};
        // 0.6 and 0.8 are the legs of a unit direction, so mid lies c.length from prev: a length
        // of 2.3 gives the offset (1.38, 0, 1.84).
        const Vector3 mid = prev + Vector3{c.length * 0.6f, 0, c.length * 0.8f};
        GhostPath::BuildGhostPathNodeSegment(points, prev, mid, nullptr);
        // A wrong count ends the test here, since the check of the first dot divides by c.dots.
        ASSERT_EQ(points.size(), c.dots);
        if (!points.empty()) {
            EXPECT_EQ(points.back().position, mid) << "the last dot is the border itself";
            // The dots split the segment evenly and none is placed on prev: 2 dots over 2.3 units
            // stand 1.15 and 2.3 from it. The tolerance takes up float rounding.
            EXPECT_LT(engine::math::Length(points.front().position - (prev + (mid - prev) * (1.0f / static_cast<float>(c.dots)))), 1e-5f);
        }
    }
}

// A row of clouds with entities over them, a fake entity visibility, and a trail look whose
// dots, markers and shadows draw in the unlit pass (meshes named by the drawing).
class TrailWorld : public CloudWorld {
public:
    // The material and the sprites are given plain pointers to shader and texture. Those members
    // are declared before look, so they are built before it and destroyed after it.
    TrailWorld() {
        shader.name = "Trail";
        shader.passes.push_back({"SRPDefaultUnlit", {}, engine::render::BlendMode::Alpha});
        // Draws and firstAlpha pick out the trail by this material name, so both find nothing if
        // it changes here alone.
        look->material = std::make_shared<engine::render::Material>(&shader, "Ghost");
        const auto sprite = [this] {
            auto s = std::make_shared<engine::render::Sprite>();
            s->texture = &texture;
            s->texelRect = {0, 0, 8, 8};
            s->pixelsPerUnit = 16;
            return s;
        };
        look->intermediatePoint = sprite();
        look->finalPoint = sprite();
        look->shadow = sprite();
        look->pointY = engine::math::Curve({{0, 0}, {1, 0}});
        GhostPath::Reset();
    }
    // The body runs while the members still live, so the trail is reset before the look, its
    // texture and its shader go. The parameters are dropped here for the nearby search test, which
    // installs its own; they would otherwise carry over into the next test.
    ~TrailWorld() {
        GhostPath::Reset();
        if (scene != nullptr) EntityClouds::Forget(*scene);
        GameFeelParameters::ReplaceInstance(nullptr);
    }

    // Activates a grid of 9 × 3 clouds (the scene has `objects` object ids) and installs the fake
    // visibility.
    void Make(std::size_t objects, const std::function<void(configs::CloudGrid&)>& edit = {}) {
        configs::CloudGrid grid = ConnectedGrid(9, 3);
        // An empty function tests false, so by default the grid stays as built. The edit has to
        // come before Activate, which takes the finished grid.
        if (edit) edit(grid);
        Activate(grid, {.objects = objects, .view = false, .unlocked = {0}});
        EntityClouds::Install(*scene, &fake);
        // Immediate draws are culled like displays: the camera looks at the middle of the row.
        controller->cameraController.WarpTo(cloud(4).worldPosition, 10, {0, 0});
    }
    // A registered entity with a tap handler of value `value` at `position`; spawned unless
    // `visibility` says otherwise.
    EntityController& Entity(SceneId id, Vector3 position, std::int32_t value = 0, std::int32_t visibility = 2) {
        engine::core::SceneObject& object = table().Create("Entity " + std::to_string(static_cast<int>(id)), &scene->Owner());
        // The object stays inactive while it is put together. Its id, tap value and fake
        // visibility are set before AttachEntity, so whatever attaching looks up is already in
        // place.
        object.SetActive(false);
        object.SetPosition(position);
        auto& controller = object.Add<EntityController>();
        controller.id = id;
        object.Add<TapRecorder>().tapValue = value;
        fake.visibility[id] = visibility;
        scene->AttachEntity(&controller);
        return controller;
    }
    // The trail draws of the last frame by mesh name.
    std::map<std::string, int> Draws() {
        std::map<std::string, int> counts;
        // The record covers only the last frame, so a test must run a frame after a change before
        // the effect shows here.
        for (const auto& d : host().LastRecord().draws) {
            if (d.kind == "draw" && d.material == "Ghost") ++counts[d.mesh];
        }
        return counts;
    }
    // Indexing the returned map adds a missing name with the value 0, so a frame without dots
    // counts as 0.
    int Dots() { return Draws()["Ghost path dot"]; }
    int Markers() { return Draws()["Ghost path marker"]; }

    engine::render::Shader shader;
    engine::render::Texture texture{"dot", 8, 8};
    std::shared_ptr<GhostPath> look = std::make_shared<GhostPath>();
    FakeClouds fake;
};

TEST(GhostPath, ATrailWithNoCameraMoveStartsDrawingAfterOneSecond) {
    TrailWorld w;
    w.Make(1);
    EntityController& target = w.Entity(SceneId{0}, w.cloud(3).worldPosition, 0, 0);
    const std::vector<ClientCloud*> path{&w.cloud(3), &w.cloud(2), &w.cloud(1), &w.cloud(0)};
    // The same instant ends the camera move and starts the measurement. With no time left for the
    // move its duration is 0, the case that waits a full second.
    const float now = Engine::Clock().time();
    GhostPath::ShowGhostPath(w.look, path, target, {}, now);
    ASSERT_TRUE(GhostPath::drawing());
    // The first frame that draws anything, and the colour of its first point.
    int frames = 0;
    // The cap keeps a trail that never draws from looping forever: at 60 frames a second, 200
    // frames are about 3.3 seconds, well past the expected one.
    while (w.Draws().empty() && frames < 200) {
        w.Frames(1);
        ++frames;
    }
    const float started = Engine::Clock().time() - now;
    EXPECT_GE(started, 1.0f - 1e-4f) << "A trail shown with an appearDuration of exactly 0 (no camera move) starts drawing after 1 second.";
    // The first draw falls on a frame, not on the exact second, so two frames of delay are
    // allowed: up to about 1.033 seconds.
    EXPECT_LE(started, 1.0f + 2.0f / 60);
    // Reads the fourth number of _Color from the first trail draw. It answers -1 without such a
    // draw, or when the property is missing or has another size; that is no real alpha, so a
    // missing trail does not read as a transparent one.
    const auto firstAlpha = [&w] {
        for (const auto& d : w.host().LastRecord().draws) {
            if (d.kind != "draw" || d.material != "Ghost") continue;
            const engine::host::RecordedProperty* color = d.Property("_Color");
            return color != nullptr && color->numbers.size() == 4 ? color->numbers[3] : -1.0f;
        }
        return -1.0f;
    };
    // The fade may already have run for up to two frames when the first draw is seen, so the
    // tolerance is that time as a share of appearTime.
    EXPECT_NEAR(firstAlpha(), 0, 2.0f / 60 / w.look->appearTime) << "the first point fades in from nothing";
    // The cast drops a part of a frame, and the two extra frames make up for it.
    w.Frames(static_cast<int>(w.look->appearTime * 60) + 2);
    EXPECT_FLOAT_EQ(firstAlpha(), 1) << "and is fully shown after its appear time";
    // The target's marker may show later than the first point; 70 more frames give it over a
    // second.
    w.Frames(70);
    EXPECT_EQ(w.Markers(), 1);
    EXPECT_EQ(GhostPath::activeGhostPath(), path);
}

TEST(GhostPath, ShowingATrailOffersTheNextObstacleEntryWithThePathAlreadyActive) {
    TrailWorld w;
    w.Make(1);
    EntityController& target = w.Entity(SceneId{0}, w.cloud(3).worldPosition, 0, 0);
    const std::vector<ClientCloud*> path{&w.cloud(3), &w.cloud(2), &w.cloud(1)};
    std::vector<std::vector<ClientCloud*>> offered;
    // The service is shared and the recording lambda refers to a local list, so the former
    // function is put back before that list goes out of scope.
    const auto previous = WorldServices::Current().offerNextGhostPathObstacle;
    // Copies the active path at the moment of the offer. An offer made before the new path was
    // stored would record the older one and fail the comparison.
    WorldServices::Current().offerNextGhostPathObstacle = [&offered] { offered.push_back(GhostPath::activeGhostPath()); };
    GhostPath::ShowGhostPath(w.look, path, target, {}, Engine::Clock().time());
    // Without a look nothing is drawn, but the entry is still offered for the new path.
    GhostPath::ShowGhostPath(nullptr, {&w.cloud(3), &w.cloud(2)}, target, {}, Engine::Clock().time());
    WorldServices::Current().offerNextGhostPathObstacle = previous;
    EXPECT_EQ(offered, (std::vector<std::vector<ClientCloud*>>{path, {&w.cloud(3), &w.cloud(2)}}));
}

TEST(GhostPath, DotsStopAtTheFirstAccessibleCloudFromThePlayersEnd) {
    struct Case {
        const char* name;
        std::int32_t unlocked;  // -1: none
        bool allDots;
    };
    const Case cases[] = {
        {"all clouds covered: every dot", -1, true},
        {"an open cloud half-way: the dots beyond it from the player's side stop there", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrailWorld w;
        w.Make(1);
        EntityController& target = w.Entity(SceneId{0}, w.cloud(7).worldPosition, 0, 0);
        std::vector<ClientCloud*> path;
        // Cloud 7 is the target's and cloud 2 the player's end, so the path reads 7, 6, 5, 4, 3,
        // 2.
        for (std::int32_t id = 7; id >= 2; --id) path.push_back(&w.cloud(id));
        // The points refer to their clouds, so the count below sees the state after Unlock
        // although the trail is built before it.
        const std::vector<GhostPathPoint> trail = GhostPath::BuildTrail(path, target.Owner().Position());
        ASSERT_GT(trail.size(), 3u);
        if (c.unlocked >= 0) w.Unlock({c.unlocked});
        // From the player's end down to the first dot in an accessible cloud.
        int expected = 0;
        // The comparison comes before the decrement, so i runs from the last point down to 1.
        // Point 0 is left out because the target's place is drawn as a marker, not as a dot. With
        // 10 points and no accessible cloud the count is 9.
        for (std::size_t i = trail.size(); i-- > 1;) {
            if (trail[i].cloud->accessible) break;
            ++expected;
        }
        if (c.allDots) {
            EXPECT_EQ(expected, static_cast<int>(trail.size()) - 1);
        } else {
            // Guards the case itself: if opening cloud 5 cut nothing off, both cases would check
            // the same thing.
            EXPECT_LT(expected, static_cast<int>(trail.size()) - 1);
        }
        // A long camera move: the trail waits, then grows; after its stagger every dot shows.
        GhostPath::ShowGhostPath(w.look, path, target, {}, Engine::Clock().time() + 0.5f);
        // 120 frames are 2 seconds: half a second of camera move and 1.5 seconds for the dots to
        // appear one after another.
        w.Frames(120);
        EXPECT_EQ(w.Dots(), expected);
        EXPECT_EQ(w.Markers(), 1) << "the target's marker always shows";
    }
}

TEST(GhostPath, TheTargetSpawningEndsTheTrailAndOtherTargetsGetMarkers) {
    TrailWorld w;
    w.Make(3);
    EntityController& target = w.Entity(SceneId{0}, w.cloud(6).worldPosition, 0, 0);
    EntityController& near = w.Entity(SceneId{1}, w.cloud(6).worldPosition + Vector3{1, 0, 0}, 0, 0);
    EntityController& spawned = w.Entity(SceneId{2}, w.cloud(6).worldPosition + Vector3{2, 0, 0}, 0, 2);
    const std::vector<ClientCloud*> path{&w.cloud(6), &w.cloud(5), &w.cloud(4)};
    // The list holds a spawned entity, an unspawned one and the target itself, so only near may
    // add a marker to the target's own.
    EntityController* others[] = {&spawned, &near, &target};
    GhostPath::ShowGhostPath(w.look, path, target, others, Engine::Clock().time() + 0.01f);
    w.Frames(60);
    EXPECT_EQ(w.Markers(), 2) << "the target and the other unspawned target; the spawned one and the target repeated get none";
    EXPECT_EQ(w.Draws()["Ghost path shadow"], 2);
    // 2 is the value Entity uses for a spawned entity. The assert below makes sure the target
    // really spawned before the trail is expected to end.
    w.fake.Set(SceneId{0}, 2);
    ASSERT_TRUE(target.spawned());
    w.Frames(2);
    EXPECT_TRUE(w.Draws().empty());
    EXPECT_FALSE(GhostPath::drawing());
    EXPECT_EQ(GhostPath::activeGhostPath().size(), 3u) << "the path outlives its drawing";
}

TEST(GhostPath, TheActivePathCloudOfAnObstacleIsFoundUpToTheFirstLockedCloud) {
    struct Case {
        const char* name;
        std::int32_t unlocked;  // -1: none
        std::int32_t expected;
    };
    // The path 4 → 3 → 2 → 1 (target at 4); the obstacle lies in cloud 2.
    const Case cases[] = {
        {"cloud 1 unlocked: the scan passes it and finds cloud 2", 1, 2},
        {"cloud 1 still locked: the scan stops there", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrailWorld w;
        w.Make(2, [](configs::CloudGrid& grid) {
            // Scene id 1 is that of the obstacle entity created below. The grid has to place it in
            // cloud 2 before activation.
            grid.clouds[2].objects = {SceneId{1}};
            grid.clouds[2].lastObstacle = 1;
        });
        if (c.unlocked >= 0) w.Unlock({c.unlocked});
        EntityController& target = w.Entity(SceneId{0}, w.cloud(4).worldPosition, 0, 0);
        EntityController& obstacle = w.Entity(SceneId{1}, w.cloud(2).worldPosition);
        EXPECT_EQ(GhostPath::GetActiveGhostPathCloud(obstacle), nullptr) << "no active path yet";
        // A null look draws nothing but still makes the path active, which is what the lookup
        // needs.
        GhostPath::ShowGhostPath(nullptr, {&w.cloud(4), &w.cloud(3), &w.cloud(2), &w.cloud(1)}, target, {}, 0);
        // The scan begins at the player's end, cloud 1, and still examines the first locked cloud
        // before it stops. Cloud 2 is locked and is found once cloud 1 is open; a locked cloud 1
        // is the last one looked at and does not hold the obstacle.
        ClientCloud* found = GhostPath::GetActiveGhostPathCloud(obstacle);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : &w.cloud(c.expected));
    }
}

// The ids of the clouds `links` visible-neighbour links from `from`.
std::vector<std::int32_t> Ring(CloudWorld& w, std::int32_t from, int links) {
    std::map<const ClientCloud*, int> distance{{&w.cloud(from), 0}};
    std::vector<const ClientCloud*> frontier{&w.cloud(from)};
    for (int d = 1; d <= links; ++d) {
        std::vector<const ClientCloud*> next;
        for (const ClientCloud* c : frontier) {
            for (const ClientCloud* n : c->visNeighbours()) {
                // emplace succeeds only for a cloud not reached before, so a cloud counts in the
                // ring of its shortest distance and links back towards the start add nothing.
                if (distance.emplace(n, d).second) next.push_back(n);
            }
        }
        frontier = next;
    }
    // Only the outermost ring is left in frontier: the start cloud itself for 0 links, and nothing
    // when the grid ends sooner.
    std::vector<std::int32_t> ids;
    for (const ClientCloud* c : frontier) ids.push_back(static_cast<std::int32_t>(c->index()));
    return ids;
}

// The search takes the start cloud and its direct neighbours together, then widens ring by ring,
// so a radius r reaches r + 1 links: radius 1 finds an obstacle 2 links away and misses one 3
// links away.
TEST(GhostPath, NearbySearchTakesTheHighestValueOfTheFirstRingHoldingAny) {
    struct Case {
        const char* name;
        std::int32_t radius;
        // (ring, cost) of three obstacles.
        std::vector<std::pair<int, std::int32_t>> obstacles;
        // The cost of the obstacle found; 0: none.
        std::int32_t found;
    };
    const Case cases[] = {
        {"costs 3 and 2 in one ring: the 2; the 1 a ring farther is not reached", 3, {{1, 3}, {1, 2}, {2, 1}}, 2},
        {"the start cloud and its neighbours are one examination", 0, {{0, 4}, {1, 3}, {2, 1}}, 3},
        {"nothing near: the next ring within the radius", 1, {{2, 5}, {3, 1}}, 5},
        {"nothing within radius + 1 links", 1, {{3, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parameters = std::make_shared<GameFeelParameters>();
        parameters->obstacleClearConfig.autoShowNearestObstacleRadius = c.radius;
        // The TrailWorld of each case drops this instance when it goes, so the next case has to
        // install its own.
        GameFeelParameters::ReplaceInstance(parameters);
        TrailWorld w;
        // The middle index of the 27 clouds, 0 to 26.
        constexpr std::int32_t from = 13;
        std::vector<std::int32_t> cells;
        // The rings of the grid, from a first activation of it.
        w.Make(0);
        for (const auto& [ring, cost] : c.obstacles) {
            const std::vector<std::int32_t> ids = ring == 0 ? std::vector<std::int32_t>{from} : Ring(w, from, ring);
            std::int32_t cell = -1;
            // Takes the first cell of the ring not yet used, so two obstacles of one ring, such as
            // costs 3 and 2 of the first case, lie in different clouds.
            for (std::int32_t id : ids) {
                if (std::find(cells.begin(), cells.end(), id) == cells.end()) {
                    cell = id;
                    break;
                }
            }
            ASSERT_GE(cell, 0) << "a free cell " << ring << " links away";
            cells.push_back(cell);
        }
        // Forget is given the scene, so it comes before the scene's owner is destroyed. The
        // pointer is then cleared, as it would dangle until the second Make.
        EntityClouds::Forget(*w.scene);
        w.table().DestroyNow(&w.scene->Owner());
        w.scene = nullptr;
        // The grid has the same shape as before, so the cells measured in the first world still
        // lie at the same distances; this time they hold the obstacles' ids.
        w.Make(c.obstacles.size(), [&](configs::CloudGrid& grid) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                grid.clouds[static_cast<std::size_t>(cells[i])].objects = {static_cast<SceneId>(i)};
                grid.clouds[static_cast<std::size_t>(cells[i])].lastObstacle = 1;
            }
        });
        for (std::size_t i = 0; i < cells.size(); ++i) {
            w.Entity(static_cast<SceneId>(i), w.cloud(cells[i]).worldPosition, c.obstacles[i].second);
        }
        // The search prefers the highest value, so the cost is negated: costs 3 and 2 become -3
        // and -2, and -2 wins.
        TapRecorder* found = GhostPath::GetObjectNearby<TapRecorder>(&w.cloud(from), true, [](TapRecorder& t) { return -t.tapValue; });
        // The costs in the table are above 0, so 0 can stand for nothing found.
        EXPECT_EQ(found != nullptr ? found->tapValue : 0, c.found);
    }
    EXPECT_EQ(GhostPath::GetObjectNearby<TapRecorder>(nullptr, false), nullptr);
}

}  // namespace
}  // namespace tamrows::client
