/*
 * Checks obstacles that come back after being cleared, and areas that keep obstacles inside them
 * from being cleared. The respawn tests write a cleared obstacle with a return time into the
 * profile, move a test clock instead of waiting, and read the messages sent: RespawnObstacle once
 * the time has passed, SpeedupRespawnable when cash is spent. The area test tries the polygon
 * check on plain points first, then taps one obstacle inside an area and one outside it.
 */
#include "client/world_objects/respawnable_entity_behaviour.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world_objects/area_obstacle_modifier.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "shared/framework/core/game_clock.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client::testing {
namespace {

using engine::ui::PointerButton;

constexpr engine::math::Vector2 kSpot{960, 540};

// The obstacle world on a game clock the test moves.
class RespawnWorld : public ObstacleWorld {
public:
    // The clocks (the device's and the profile's game time) move on.
    void Advance(std::int64_t seconds) { clock.Advance(static_cast<std::int32_t>(seconds)); }

    // A cleared respawnable obstacle that comes back `in` seconds from now.
    RespawnableEntityBehaviour& Cleared(std::int64_t in) {
        // Both entries are written before the obstacle is created, so it spawns already cleared
        // and waiting.
        record->cleared.Set(SceneId{1}, true);
        record->respawnObjects.Set(SceneId{1}, korv::Timestamp(now + in));
        auto& rock = Obstacle<RespawnableEntityBehaviour>("Rock", 1, 5, {}, AlongRay(kSpot, 100));
        rock.activeState = "ready";
        rock.inactiveState = "waiting";
        return rock;
    }

    // Built after the ObstacleWorld base, whose profile it is given. The reference below points
    // into it, so clock has to stay declared first.
    TestGameClock clock{profile, 1'700'000'000};
    std::int32_t& now = clock.now;
};

TEST(RespawnableEntityBehaviour, ItWaitsForItsTimeOnceThoughRefreshedTwiceAndThenAsksToComeBackOnce) {
    RespawnWorld w;
    RespawnableEntityBehaviour& rock = w.Cleared(60);
    EXPECT_TRUE(rock.controller()->spawned()) << "shown while it waits";
    EXPECT_EQ(rock.GetOverriddenViewState(), std::optional<std::string>("waiting"));
    // A clear re-arms the wait the spawn armed: the earlier one is cancelled, not doubled.
    w.entities.world.Run(rock.Refresh());
    EXPECT_TRUE(w.Sent<modules::Scenes::RespawnObstacle>().empty());
    // One second beyond the 60, so the return time has passed when the next frames run.
    w.Advance(61);
    w.Frames(3);
    const auto respawns = w.Sent<modules::Scenes::RespawnObstacle>();
    ASSERT_EQ(respawns.size(), 1u);
    EXPECT_EQ(respawns[0]->target, SceneId{1});
    EXPECT_EQ(respawns[0]->scene, w.entities.world.lagoon);
    // The view turns ready on the clock alone: the test has given no answer to the respawn
    // message.
    EXPECT_EQ(rock.GetOverriddenViewState(), std::optional<std::string>("ready"));
}

TEST(RespawnableEntityBehaviour, TappedBeforeItsTimeItOffersTheSpeedupWhichSendsTheCash) {
    RespawnWorld w;
    engine::core::SceneObject& templ = w.entities.world.table().Create("Speed-up tooltip");
    templ.SetActive(false);
    GUIProvider::LoadedUIElements()[typeid(SpeedupTooltip)] = &templ.Add<SpeedupTooltip>();
    RespawnableEntityBehaviour& rock = w.Cleared(600);
    w.Tap(kSpot);
    // The template was not created under this container, so a match means the tap put a tooltip
    // there.
    EXPECT_NE(rock.GetTooltipContainer()->Owner().FindInChildren<SpeedupTooltip>(true), nullptr);
    EXPECT_TRUE(w.Clears().empty());

    rock.Speedup(7);
    const auto speedups = w.Sent<modules::Scenes::SpeedupRespawnable>();
    ASSERT_EQ(speedups.size(), 1u);
    EXPECT_EQ(speedups[0]->cash, 7);
    EXPECT_EQ(speedups[0]->respawnableId, SceneId{1});
    // The registry outlives the test while the template belongs to this world, so the entry is
    // removed while w still exists.
    GUIProvider::LoadedUIElements().erase(typeid(SpeedupTooltip));
}

TEST(AreaObstacleModifier, AnObstacleInsideThePolygonRunsTheModifiersActionAndOneOutsideClears) {
    const std::vector<engine::math::Vector2> square{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    struct Case {
        engine::math::Vector2 point;
        bool inside;
    };
    // The samples sit close to the edge at 2: 1.9 is inside and 2.1 is outside.
    for (const Case c : {Case{{0, 0}, true}, Case{{1.9f, -1.9f}, true}, Case{{2.1f, 0}, false}, Case{{0, 3}, false}}) {
        EXPECT_EQ(PolygonContains(square, c.point), c.inside) << c.point.x << " " << c.point.y;
    }
    // Two points enclose no area, so even a point on the segment between them is outside.
    EXPECT_FALSE(PolygonContains({{0, 0}, {1, 0}}, {0.5f, 0}));

    ObstacleWorld w;
    w.SetEnergy(20);
    auto gate = std::make_shared<configs::ExpeditionNode>();
    const engine::math::Vector3 inside = w.AlongRay(kSpot, 100);
    const engine::math::Vector2 outsideSpot{960, 100};
    auto& modifierObject = w.entities.world.table().Create("Area", w.entities.root);
    // The area's object stands exactly where the blocked obstacle will, which puts that obstacle
    // at the middle of the polygon.
    modifierObject.localPosition = inside;
    auto& area = modifierObject.Add<AreaObstacleModifier>();
    area.polygon = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    area.prerequisite = gate;
    area.blockedText = "Behind the gate";
    configs::SceneObstacleExtraData extra;
    extra.id = SceneId{1};
    // The obstacle's extra data and the area share one gate object. Obstacle 2 has no such entry
    // and also stands outside the polygon.
    extra.prerequisite = gate;
    w.entities.world.lagoon->obstacleExtras = {extra};
    auto& blocked = w.Obstacle("Blocked", 1, 5, {}, inside);
    auto& free = w.Obstacle("Free", 2, 5, {}, w.AlongRay(outsideSpot, 100));
    EXPECT_TRUE(area.IsAffected(blocked));
    EXPECT_FALSE(area.IsAffected(free));

    // The right button asks for the clear at once and 20 energy covers the cost of 5, so it is the
    // area that stops it.
    w.Tap(kSpot, PointerButton::Right);
    EXPECT_EQ(w.entities.floated, std::vector<std::string>{"Blocked: Behind the gate"});
    EXPECT_TRUE(w.Clears().empty());
    w.Tap(outsideSpot, PointerButton::Right);
    ASSERT_EQ(w.Clears().size(), 1u);
    EXPECT_EQ(w.Clears()[0]->obstacle.id, SceneId{2});
}

}  // namespace
}  // namespace tamrows::client::testing
