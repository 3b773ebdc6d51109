/*
 * Tests how a scene turns rays and taps into targets, and how it loads, initializes and cleans up
 * its objects. The ray tests put colliders with recording handlers along the z axis, run one
 * frame, then cast from the origin, so a handler's z is also its distance. The remaining tests
 * cover casts onto the ground plane, entity lists in their old form, the tool that receives taps,
 * and the removal of service objects.
 */
#include "client/world/game_scene.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "client/world/game_scene_tap_handler.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/world/tests/support/tap_handlers.h"
#include "client/world/tests/support/world.h"
#include "engine/content/tree_reader.h"
#include "engine/physics/shapes.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::client {
namespace {

using testing::RecordingTapHandler;
using testing::World;

// The lowest int32, used as the priority of a handler that does not qualify as a tap target. The
// cases below show that such a handler is still returned when it is unspawned and nothing else
// qualifies.
constexpr std::int32_t kUntappable = std::numeric_limits<std::int32_t>::min();

// The cases fill this struct by position, and its last three members are all bool, so reordering
// them would still compile but change what the cases mean.
struct HandlerSetup {
    std::string name;
    float z;  // along the ray from the origin
    std::int32_t priority;
    bool spawned;
    bool worldUi;
    bool flat;
};

// Puts the collider and the handler on one object below the scene's root, so a ray that meets the
// collider can be traced to its handler. The object owns the returned handler.
RecordingTapHandler& AddHandler(World& world, engine::core::SceneObject& root, const HandlerSetup& setup) {
    engine::core::SceneObject& object = world.table().Create(setup.name, &root);
    object.localPosition = {0, 0, setup.z};
    // The layer alone makes a handler count as world UI; the handler itself is the same.
    if (setup.worldUi) object.SetLayer(RenderSorting::Get().RenderWorldUI);
    if (setup.flat) {
        object.Add<engine::physics::FlatBox>();
    } else {
        object.Add<engine::physics::SolidBox>();
    }
    RecordingTapHandler& handler = object.Add<RecordingTapHandler>();
    handler.priority = setup.priority;
    handler.isSpawned = setup.spawned;
    return handler;
}

TEST(GameScene, TapTargetsFollowPriorityThenDistanceWithWorldUiAndUnspawnedRules) {
    struct Case {
        const char* what;
        std::vector<HandlerSetup> handlers;
        const char* expected;  // null: none
    };
    // World UI counts as one priority higher. A label of priority 2 competes as 3: it beats an
    // object of priority 2 even from farther away, loses to one of priority 4 even when nearer,
    // and ties with one of priority 3, where the shorter distance decides.
    const Case cases[] = {
        {"equal priority: the nearer", {{"far", 10, 0, true, false, false}, {"near", 5, 0, true, false, false}}, "near"},
        {"higher priority beats distance", {{"near", 5, 0, true, false, false}, {"far", 10, 3, true, false, false}}, "far"},
        {"world UI beats a world object of the same priority",
         {{"object", 5, 2, true, false, false}, {"label", 10, 2, true, true, false}}, "label"},
        {"world UI does not beat a higher priority",
         {{"object", 10, 4, true, false, false}, {"label", 5, 2, true, true, false}}, "object"},
        {"world UI at equal raised priority: the nearer",
         {{"object", 10, 3, true, false, false}, {"label", 5, 2, true, true, false}}, "label"},
        {"flat and solid colliders compete by distance", {{"solid", 5, 1, true, false, false}, {"flat", 8, 1, true, false, true}},
         "solid"},
        {"an unspawned hit when nothing qualifies", {{"hidden", 5, kUntappable, false, false, false}}, "hidden"},
        {"an unspawned hit loses to one that qualifies",
         {{"hidden", 5, kUntappable, false, false, false}, {"shown", 10, 0, true, false, false}}, "shown"},
        {"untappable and spawned: none", {{"wall", 5, kUntappable, true, false, false}}, nullptr},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh world, so colliders of an earlier case cannot be hit.
        World world;
        engine::core::SceneObject& root = world.table().Create("Scene");
        GameScene& scene = root.Add<GameScene>();
        for (const HandlerSetup& setup : c.handlers) AddHandler(world, root, setup);
        world.Frames(1);
        const engine::math::Ray ray({0, 0, 0}, {0, 0, 1});
        IDefaultTapHandler* hit = scene.RaycastTap(ray);
        if (c.expected == nullptr) {
            EXPECT_EQ(hit, nullptr) << c.what;
        } else {
            ASSERT_NE(hit, nullptr) << c.what;
            EXPECT_EQ(hit->tapObject().name, c.expected) << c.what;
        }
    }
}

TEST(GameScene, RayCastsSeeTenHitsOfEachKindAndTheForcedResultStandsAlone) {
    World world;
    engine::core::SceneObject& root = world.table().Create("Scene");
    GameScene& scene = root.Add<GameScene>();
    // Twelve of each kind exceed the ten hits kept per kind, so the cast below returns 10 + 10 =
    // 20 of 24. The solid ones stand at 5 to 16 and the flat ones at 30 to 41.
    for (int i = 0; i < 12; ++i) AddHandler(world, root, {"solid" + std::to_string(i), 5.0f + i, 0, true, false, false});
    for (int i = 0; i < 12; ++i) AddHandler(world, root, {"flat" + std::to_string(i), 30.0f + i, 0, true, false, true});
    world.Frames(1);
    const engine::math::Ray ray({0, 0, 0}, {0, 0, 1});
    const auto hits = scene.RaycastTapAll(ray);
    // The list is grouped by kind, not sorted by distance across kinds: flat0 at 30 comes before
    // solid0 at 5. With ten flat hits in front, the first solid one has index 10.
    ASSERT_EQ(hits.size(), 20u);
    EXPECT_EQ(hits.front().target->tapObject().name, "flat0") << "flat hits first";
    EXPECT_EQ(hits[10].target->tapObject().name, "solid0");
    // Unlike the list, the single cast compares both kinds and returns the nearest handler, at
    // distance 5.
    EXPECT_EQ(scene.Raycast<RecordingTapHandler>(ray)->Owner().name, "solid0");
    // The colliders set up here sit on the root's children, so a hit below the given object
    // counts.
    EXPECT_TRUE(scene.RaycastAgainst(root, ray));

    // This handler fails the usual rules: it is far away, unspawned and untappable, and no frame
    // runs after it is added. It is returned only because it is forced.
    RecordingTapHandler& forced = AddHandler(world, root, {"forced", 100, kUntappable, false, false, true});
    scene.forcedRaycastTapResult = &forced;
    const auto forcedHits = scene.RaycastTapAll(ray);
    ASSERT_EQ(forcedHits.size(), 1u);
    // A forced hit reports the fixed distance 1, not the object's 100.
    EXPECT_EQ(forcedHits[0].distance, 1.0f);
    EXPECT_EQ(forcedHits[0].collider, forced.Owner().Get<engine::physics::FlatBox>());
    EXPECT_EQ(scene.RaycastTap(ray), &forced);
}

TEST(GameScene, SurfaceCastsMeetTheGroundPlaneInTheSceneRootsSpace) {
    World world;
    engine::core::SceneObject& root = world.table().Create("Scene");
    // The shifted root makes world and root space differ: a world x of 3 becomes 3 - 10 = -7 in
    // the results.
    root.localPosition = {10, 0, 0};
    GameScene& scene = root.Add<GameScene>();
    engine::core::SceneObject& plane = world.table().Create("Plane");
    plane.localPosition = {0, 2, 0};
    const auto expectNear = [](engine::math::Vector3 actual, engine::math::Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    };
    // The ray drops one unit in y for each unit it gains in z. From height 12 it meets the default
    // ground, y = 0, at z = 4 + 12 = 16, and the plane object at y = 2 at z = 4 + 10 = 14.
    const engine::math::Ray down({3, 12, 4}, {0, -1, 1});
    expectNear(scene.SurfaceCast(down, nullptr), {-7, 0, 16});
    expectNear(scene.SurfaceCast(down, &plane), {-7, 2, 14});
    // Parallel to the plane: the ray's own origin.
    expectNear(scene.SurfaceCast(engine::math::Ray({3, 12, 4}, {1, 0, 0}), nullptr), {-7, 12, 4});
}

TEST(GameScene, OldFormEntityListsTakeTheirPositionsAsIds) {
    World world;
    engine::content::ContentTypes& types = world.host().Types();
    // The middle reference is 0 and names no entity, but it still takes up its place. An id is the
    // position in the old list plus one, so the entities get 1 and 3, and the gap keeps later ids
    // from shifting.
    const auto result = engine::content::ReadTree(types, R"({"objects":[{"id":1,"name":"Scene","components":[
        {"type":"GameScene","id":2,"fields":{"persistentEntities":[{"ref":11},{"ref":0},{"ref":31}]}}],
        "children":[{"id":10,"name":"A","components":[{"type":"EntityController","id":11}]},
                    {"id":30,"name":"C","components":[{"type":"EntityController","id":31}]}]}]})",
                                                  "old.scene", world.table());
    ASSERT_EQ(result.roots.size(), 1u);
    const GameScene* scene = result.roots[0]->Get<GameScene>();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->entities.size(), 2u);
    EXPECT_EQ(scene->entities[0].id, SceneId{1});
    EXPECT_EQ(scene->entities[0].target->Owner().name, "A");
    EXPECT_EQ(scene->entities[1].id, SceneId{3});
    EXPECT_EQ(scene->entities[1].target->Owner().name, "C");
    // The old list is emptied once its entries have moved to `entities`.
    EXPECT_TRUE(scene->persistentEntities.empty());
}

// A map tool that records its taps and its stop.
class RecordingTool final : public IWorldTool {
public:
    // Holds the calls in the order they came, so a test can check the sequence as well as the
    // number.
    std::vector<std::string> calls;
    void StopTool() override { calls.push_back("stop"); }
    std::shared_ptr<IGestureControl> Tap(engine::math::Vector2) override {
        calls.push_back("tap");
        return nullptr;
    }
    void UiTap(IWorldUiTarget*, engine::ui::PointerData*, bool) override { calls.push_back("ui tap"); }
};

TEST(GameScene, WorldToolsTakeTheTapsUntilReplaced) {
    World world;
    GameScene& scene = world.table().Create("Scene").Add<GameScene>();
    RecordingTool first, second;
    // With no tool installed the scene is its own tool. The cast makes both sides pointers to the
    // interface, which can differ in address from the scene object.
    EXPECT_EQ(&scene.worldTool(), static_cast<IWorldTool*>(&scene));
    scene.StartWorldTool(&first);
    (void)scene.TapAt({1, 1});
    // Installing a second tool stops the first, which is where the "stop" after its "tap" comes
    // from.
    scene.StartWorldTool(&second);
    // Had this call acted on the current tool, `second` would have been stopped here and the next
    // check would find the scene itself.
    scene.StopWorldTool(&first);  // no longer installed: nothing
    EXPECT_EQ(&scene.worldTool(), static_cast<IWorldTool*>(&second));
    scene.StopWorldTool(&second);
    EXPECT_EQ(&scene.worldTool(), static_cast<IWorldTool*>(&scene));
    EXPECT_EQ(first.calls, (std::vector<std::string>{"tap", "stop"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"stop"}));
}

TEST(GameScene, InitializationListenersAndServiceObjects) {
    World world;
    engine::core::SceneObject& root = world.table().Create("Scene");
    GameScene& scene = root.Add<GameScene>();
    std::vector<std::string> heard;
    // The first listener is held until AftrLoadScene has run. The one added afterwards is called
    // at once, so no listener is lost by registering late.
    scene.AddOnInitialized([&] { heard.push_back("before"); });
    (void)scene.AftrLoadScene();
    scene.AddOnInitialized([&] { heard.push_back("after"); });
    EXPECT_EQ(heard, (std::vector<std::string>{"before", "after"}));

    engine::core::SceneObject& registered = world.table().Create("Registered", &root);
    EntityController& entity = registered.Add<EntityController>();
    entity.id = SceneId{4};
    // An entity with an id counts as part of the scene and may not be removed as a service object.
    // Once its id is None, the same call is accepted.
    EXPECT_THROW(scene.RemoveServiceObject(entity), korv::NotSupportedException);
    entity.id = SceneId::None;
    scene.RemoveServiceObject(entity);
    // The removed object is looked for after a frame has passed, not directly after the call.
    world.Frames(1);
    ASSERT_EQ(root.Children().size(), 1u) << "only the object pool's holder, made with the scene, is left";
    EXPECT_EQ(root.Children().front()->name, "Object Pool");
}

}  // namespace
}  // namespace tamrows::client
