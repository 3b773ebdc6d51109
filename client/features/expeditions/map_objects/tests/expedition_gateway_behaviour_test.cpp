/*
 * Runs map gates and links in a simulated expedition world and checks when a gate sends its clear,
 * whether it stands or is gone, what it is named and which passage it reports. A gate case builds
 * a fresh GateWorld, calls Complete before or after Place, and then runs frames until a clear
 * shows up among the sent ones or the time is over. That order decides the outcome: a free
 * automatic gate placed after the completion opens without waiting, one placed before it waits.
 * The link cases put their component on plain objects, and the last case reads an authored scene
 * from the content bundles.
 */
#include "client/features/expeditions/map_objects/expedition_gateway_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "client/features/expeditions/map_objects/expedition_link_behaviour.h"
#include "client/features/expeditions/runtime/expedition_client_types.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/gui_context.h"
#include "client/presentation/main_audio.h"
#include "client/samples/sample_screens.h"
#include "client/scene/scene_types.h"
#include "client/kernel/game_callbacks.h"
#include "client/world/entity/entity_clouds.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_types.h"
#include "client/world_objects/world_object_services.h"
#include "client/world_objects/world_object_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;

// Placing (through AlongRay) and tapping use this same point, so a tap on it meets the gate.
constexpr engine::math::Vector2 kSpot{960, 540};

// The expedition world running a gate node, with a gate (object 3, "Gate", at the screen centre)
// set up as the case asks. The node waits are re-made over the world's Expedition module.
struct GateWorld {
    // GameCallbacks is a singleton that outlives a case, so it is disposed and initialised again
    // before the node starts running in this world.
    GateWorld() {
        GameCallbacks::Instance()->Dispose();
        GameCallbacks::Instance()->Init();
        w.Run({node});
    }

    // The defaults give a free gate that waits for a tap and has no opened view. An empty
    // openedMessage means that the gate gets none at all.
    struct Setup {
        bool autoOpen = false;
        bool cost = false;
        std::string openedView;
        std::string openedMessage = "Open";
        bool blocking = false;
    };
    // The gate; automatic, with a cost of five coins, with an opened view or blocking as asked.
    ExpeditionGatewayBehaviour& Place(const Setup& setup) {
        auto config = configs::testing::MakeItem<configs::MapGateData>(30003, "Gate");
        // The cost sits on the config, not on the gate, so it has to be there before the object is
        // placed.
        if (setup.cost) config->cost = {configs::ItemStack::Currency(configs::CurrencyType::Money, 5)};
        // The fields are filled in the callback and not on the returned gate, because callers read
        // waiting() and spawned() right after Place and both already depend on them.
        return w.Place<ExpeditionGatewayBehaviour>("Gate", 3, config, w.AlongRay(kSpot, 100), [&](ExpeditionGatewayBehaviour& gate) {
            gate.gate = ConfigComponentRef(node);
            gate.autoOpen = setup.autoOpen;
            gate.blockingGateway = setup.blocking;
            gate.openedViewState = setup.openedView;
            gate.message = korv::localization::Lkey<>(std::string("gate.closed"), "Closed");
            if (!setup.openedMessage.empty()) gate.openedMessage = korv::localization::Lkey<>(std::string("gate.open"), setup.openedMessage);
            // The view's object gets the same name as openedViewState, which lets a test recognise
            // the active view by its owner's name.
            if (!setup.openedView.empty()) (void)w.entities.View(*gate.controller(), setup.openedView);
        });
    }
    // The flag is set before the notification, so whoever reacts to the change finds the node
    // already completed.
    void Complete() {
        w.running->completed.Set(node->fileId, true);
        w.expedition.NotifyChanges();
    }
    // The fog covers the gate (despawning it) or leaves it (spawning it again); from the first call
    // on, the test's cloud map decides what is covered.
    void Fog(ExpeditionGatewayBehaviour& gate, bool covered) {
        EntityClouds::Install(*w.scene, &w.entities.clouds);
        // The value 0 covers the gate and 2 leaves it free. UpdateState then applies the change at
        // once, so callers can check spawned() without running a frame.
        w.entities.clouds.Set(SceneId{3}, covered ? 0 : 2);
        gate.controller()->UpdateState();
    }
    // Frames run until the gate's clear goes out (at most four seconds); whether it did.
    bool OpensByItself() {
        // 240 frames are the four seconds at 60 a second. Clears are not removed here, so once one
        // has gone out a further call returns true without running a frame.
        for (int i = 0; i < 240 && w.Clears().empty(); ++i) w.Frames();
        return !w.Clears().empty();
    }

    ExpeditionWorld w;
    std::shared_ptr<configs::ENodeCharacterMilestone> node = MakeNode<configs::ENodeCharacterMilestone>(1, "gate");
};

// `waits` is expected right after Place, the two `opens` flags from OpensByItself on either side
// of the completion. A row with completedBeforeSpawn skips the first of these steps, so its
// opensBeforeCompletion is not read.
struct AutoOpenCase {
    const char* name;
    bool autoOpen;
    bool cost;
    bool completedBeforeSpawn;
    bool waits;
    bool opensBeforeCompletion;
    bool opensAfterCompletion;
};

TEST(ExpeditionGatewayBehaviour, AnAutomaticFreeGateOpensWhenItsNodeCompletesAndAnyOtherWaitsForThePlayer) {
    // The second row, traced: Place leaves the gate waiting, 240 frames pass without a clear,
    // Complete ends the wait, and the frames after it bring one clear for scene id 3.
    const std::vector<AutoOpenCase> cases = {
        {"automatic and free, node completed before the spawn", true, false, true, false, true, true},
        {"automatic and free, node completed while spawned: queued at that moment", true, false, false, true, false, true},
        {"automatic with a cost: waits for the player", true, true, false, false, false, false},
        {"not automatic: waits for a tap", false, false, false, false, false, false},
    };
    for (const AutoOpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        GateWorld g;
        if (c.completedBeforeSpawn) g.Complete();
        ExpeditionGatewayBehaviour& gate = g.Place(GateWorld::Setup{c.autoOpen, c.cost, "", "Open", false});
        EXPECT_EQ(gate.waiting(), c.waits);
        if (!c.completedBeforeSpawn) {
            // A clear sent too early would stay in the list and satisfy the check after the
            // completion as well, so the case stops here if the result is wrong.
            ASSERT_EQ(g.OpensByItself(), c.opensBeforeCompletion);
            g.Complete();
            EXPECT_FALSE(gate.waiting()) << "the wait ends with the completion";
        }
        ASSERT_EQ(g.OpensByItself(), c.opensAfterCompletion);
        // Rows that stay closed have sent nothing, and reading Clears()[0] on an empty list would
        // be out of range.
        if (!c.opensAfterCompletion) continue;
        EXPECT_EQ(g.w.Clears()[0]->obstacle.id, SceneId{3});
        EXPECT_EQ(g.w.Clears().size(), 1u) << "the queue takes the opening once";
    }
}

TEST(ExpeditionGatewayBehaviour, AnAutomaticGateWithACostOpensOnlyOnceThePlayerTapsAndPays) {
    GateWorld g;
    // The node is completed before the gate is placed, so the cost is the one thing left that can
    // hold the gate back.
    g.Complete();
    ExpeditionGatewayBehaviour& gate = g.Place(GateWorld::Setup{true, true, "", "Open", false});
    EXPECT_FALSE(g.OpensByItself());
    std::vector<configs::ItemStack> asked;
    WorldObjectServices::Current().showNeedResources = [&](const std::vector<configs::ItemStack>& cost, const std::string&, EntityController&) {
        asked = cost;
        return korv::Task<bool>::FromResult(true);
    };
    g.w.Tap(kSpot);
    ASSERT_EQ(asked.size(), 1u) << "the cost is confirmed first";
    EXPECT_EQ(asked[0].amount, 5);
    ASSERT_EQ(g.w.Clears().size(), 1u);
    EXPECT_EQ(g.w.Clears()[0]->obstacle.id, gate.id());
}

TEST(ExpeditionGatewayBehaviour, TheWaitEndsWithTheDespawnOrTheEntityAndALaterCompletionDoesNothing) {
    // Both ways of ending the wait share the same expectation: the completion that follows finds
    // nobody listening. Only the despawned gate can go on to the respawn step.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "entity destroyed" : "despawned");
        GateWorld g;
        ExpeditionGatewayBehaviour& gate = g.Place(GateWorld::Setup{true, false, "", "Open", false});
        ASSERT_TRUE(gate.waiting());
        EntityController& entity = *gate.controller();
        if (destroyed) {
            // The references to the gate and its entity must not be used after this, which is why
            // this branch checks nothing on them.
            engine::core::Destroy(&entity.Owner());
            g.w.Frames(2);
        } else {
            g.Fog(gate, true);
            ASSERT_FALSE(entity.spawned());
            EXPECT_FALSE(gate.waiting());
        }
        g.Complete();
        EXPECT_FALSE(g.OpensByItself());
        // The queue is checked besides the clears, since an opening could be queued there without
        // having gone out yet.
        EXPECT_TRUE(AutoScreens::ShowLaterQueue.empty()) << "nothing was offered to the pop-up queue";
        if (destroyed) continue;

        // A respawn of a gate whose node completed meanwhile offers the opening at once.
        g.Fog(gate, false);
        ASSERT_TRUE(entity.spawned());
        // No clear had gone out before the respawn, so one found now comes from the respawn alone.
        EXPECT_TRUE(g.OpensByItself());
    }
}

TEST(ExpeditionGatewayBehaviour, ARespawnBeforeTheCompletionWaitsAgainOnce) {
    GateWorld g;
    ExpeditionGatewayBehaviour& gate = g.Place(GateWorld::Setup{true, false, "", "Open", false});
    // The gate goes and comes back while its node is still open. A first wait left behind by the
    // despawn would make two waits answer the one completion.
    g.Fog(gate, true);
    g.Fog(gate, false);
    ASSERT_TRUE(gate.controller()->spawned());
    ASSERT_TRUE(gate.waiting());
    g.Complete();
    EXPECT_TRUE(g.OpensByItself());
    // Another 240 frames give a second opening the time to go out before the clears are counted.
    g.w.Frames(240);
    EXPECT_EQ(g.w.Clears().size(), 1u) << "one wait, one opening";
}

// `cleared` says whether the gate's id is in the record before the spawn, and `named` is the
// placeholder text expected in its name.
struct SpawnCase {
    const char* name;
    bool cleared;
    std::string openedView;
    std::string openedMessage;
    bool blocking;
    bool spawned;
    bool unspawnedStatePossible;
    const char* named;
};

TEST(ExpeditionGatewayBehaviour, AClosedGateStandsAndAnOpenedOneOnlyInItsOpenedViewNamedByItsOpenedMessage) {
    // The rows follow three rules. A gate stands unless it is cleared and has no opened view; the
    // unspawned state is possible only without an opened view and without blocking; the opened
    // message names the gate only when it is cleared and the message was set. A cleared gate with
    // the view but no message therefore stands and is still called "Closed".
    const std::vector<SpawnCase> cases = {
        {"closed", false, "", "Open", false, true, true, "Closed"},
        {"closed, with an opened view", false, "Open gate", "Open", false, true, false, "Closed"},
        {"closed, blocking", false, "", "Open", true, true, false, "Closed"},
        {"opened without an opened view: gone", true, "", "Open", false, false, true, "Open"},
        {"opened, in its opened view", true, "Open gate", "Open", false, true, false, "Open"},
        {"opened without an opened message", true, "Open gate", "", false, true, false, "Closed"},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        GateWorld g;
        // The record is written before Place, because the spawn decided there depends on whether
        // the object is cleared.
        if (c.cleared) g.w.record->cleared.Set(SceneId{3}, true);
        ExpeditionGatewayBehaviour& gate = g.Place(GateWorld::Setup{false, false, c.openedView, c.openedMessage, c.blocking});
        EntityController& entity = *gate.controller();
        EXPECT_EQ(entity.spawned(), c.spawned);
        EXPECT_EQ(gate.unspawnedStatePossible(), c.unspawnedStatePossible);
        // The cast gives access to the placeholder given in Place, so the comparison does not
        // depend on a translation of the key.
        const auto name = std::dynamic_pointer_cast<korv::localization::Lkey<>>(gate.entityName());
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->placeholder(), c.named);
        if (c.spawned && c.cleared) {
            ASSERT_NE(entity.GetActiveView(), nullptr);
            EXPECT_EQ(entity.GetActiveView()->Owner().name, c.openedView);
        }
        // The priority is the same in all rows, closed or opened, standing or gone.
        EXPECT_EQ(gate.tapPriority(), -1);
    }
}

TEST(ExpeditionGatewayBehaviour, TheGatewayIsAPassageBetweenItsWarpsInWorldSpaceThatMustBeClearedFirst) {
    GateWorld g;
    ExpeditionGatewayBehaviour& gate = g.Place(GateWorld::Setup{});
    // The warps are offsets from the gate's object. With it at (10, 0, 5), the warp (-2, 0, 0)
    // comes out as (8, 0, 5) and (2, 0, 1) as (12, 0, 6).
    gate.Owner().localPosition = {10, 0, 5};
    gate.warp0 = {-2, 0, 0};
    gate.warp1 = {2, 0, 1};
    engine::math::Vector3 p0, p1;
    // The outputs start with values other than the expected ones, so the checks fail if the call
    // leaves either untouched.
    SceneId id = SceneId::None;
    bool clearRequired = false;
    gate.GetGatewayData(p0, p1, id, clearRequired);
    EXPECT_EQ(p0, (engine::math::Vector3{8, 0, 5}));
    EXPECT_EQ(p1, (engine::math::Vector3{12, 0, 6}));
    EXPECT_EQ(id, SceneId{3});
    EXPECT_TRUE(clearRequired);
    EXPECT_EQ(gate.gateNode, g.node) << "the authored gate node";
    EXPECT_NE(gate.config, nullptr) << "the scene's config of the object";
}

TEST(ExpeditionLinkBehaviour, ALinkReportsTheIdOfTheEntityAboveIt_0WithoutOneAndNeedsNoClearing) {
    struct Case {
        const char* name;
        bool entity;
        bool onChild;
        SceneId id;
    };
    const std::vector<Case> cases = {
        {"on the entity's object", true, false, SceneId{3}},
        {"below the entity's object", true, true, SceneId{3}},
        {"on an object without an entity controller", false, false, SceneId::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No gate is placed in this world, which leaves scene id 3 free for the bridge.
        GateWorld g;
        engine::core::ObjectTable& table = g.w.entities.world.table();
        engine::core::SceneObject* host = &table.Create("Plank bridge");
        if (c.entity) host = &g.w.entities.Entity("Plank bridge", SceneId{3}).Owner();
        host->localPosition = {4, 0, -2};
        // On a child object the link has to look upwards for the entity. The child adds no offset,
        // so the rows share their positions: (4, 0, -2) plus (0, 0, 1) gives (4, 0, -1).
        engine::core::SceneObject& carrier = c.onChild ? table.Create("Link", host) : *host;
        auto& link = carrier.Add<ExpeditionLinkBehaviour>();
        link.warp0 = {0, 0, 1};
        link.warp1 = {0, 0, -1};
        engine::math::Vector3 p0, p1;
        // Both outputs start out wrong on purpose: 99 is no row's id, and a link must turn the
        // flag to false.
        SceneId id{99};
        bool clearRequired = true;
        link.GetGatewayData(p0, p1, id, clearRequired);
        EXPECT_EQ(id, c.id);
        EXPECT_FALSE(clearRequired);
        EXPECT_EQ(p0, (engine::math::Vector3{4, 0, -1}));
        EXPECT_EQ(p1, (engine::math::Vector3{4, 0, -3}));
        EXPECT_EQ(link.ControlCharacter(g.w.entities.Entity("Walker", SceneId{4}), true), nullptr);
    }
}

TEST(ExpeditionLinkBehaviour, ARestrictedLinkLetsTheFogBeUncoveredOnlyFromTheTwoCellsUnderItsWarps) {
    struct Case {
        const char* name;
        bool restricted;
        engine::math::Vector3 at;
        engine::math::Vector2Int from;
        bool allowed;
    };
    // Hexagonal cells: (0, 0) lies under the world origin, (2, 1) under (4.25, 0, 1.7), (1, 0) under
    // (1.7, 0, 0) and (3, 1) under (5.95, 0, 1.7).
    const std::vector<Case> cases = {
        {"unrestricted, from anywhere", false, {}, {5, 5}, true},
        {"from the first warp's cell", true, {}, {0, 0}, true},
        {"from the second warp's cell", true, {}, {2, 1}, true},
        {"from a neighbour of a warp's cell", true, {}, {1, 0}, false},
        {"from a cell between them", true, {}, {1, 1}, false},
        {"moved link, from the moved first cell", true, {1.7f, 0, 0}, {1, 0}, true},
        {"moved link, from the moved second cell", true, {1.7f, 0, 0}, {3, 1}, true},
        {"moved link, from a cell it left", true, {1.7f, 0, 0}, {0, 0}, false},
    };
    // One world serves all rows, so a row creates its own link object and destroys it at the end.
    GateWorld g;
    // The cells in the table are hexagonal ones and hold only with the square topology switched
    // off.
    g.w.scene->squareCloudTopology = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::core::SceneObject& object = g.w.entities.world.table().Create("Link");
        // The allowed cells follow the warps in world space. Moving the link by 1.7 along x puts
        // the second warp at (5.95, 0, 1.7), so its cell changes from (2, 1) to (3, 1), and the
        // first warp's from (0, 0) to (1, 0).
        object.localPosition = c.at;
        auto& link = object.Add<ExpeditionLinkBehaviour>();
        link.warp0 = {0, 0, 0};
        link.warp1 = {4.25f, 0, 1.7f};
        link.canOnlyBeUncoveredFromWarps = c.restricted;
        EXPECT_EQ(link.CanUncoverFrom(*g.w.scene, nullptr, c.from, {}), c.allowed);
        engine::core::Destroy(&object);
    }
}

TEST(ExpeditionGatewayBehaviour, TheSampleLagoonHoldsTwoListedGatesOneOpeningByItselfBehindTheTripsNode) {
    // The tree reader is handed this table to build the components of the file, so the
    // registrations come before ReadTree.
    engine::content::ContentTypes types;
    RegisterWorldTypes(types);
    RegisterGuiTypes(types);
    RegisterGuiSampleTypes(types);
    RegisterWorldObjectTypes(types);
    RegisterSceneTypes(types);
    RegisterPresentationTypes(types);
    RegisterExpeditionComponentTypes(types);
    const std::string file = "world_lagoon/8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f11.scene";
    std::ifstream in(std::string(TAMROWS_DEFAULT_SOURCE_DIR) + "/content/bundles/" + file);
    std::stringstream text;
    text << in.rdbuf();
    engine::core::ObjectTable table;
    const auto read = engine::content::ReadTree(types, text.str(), file, table);
    EXPECT_TRUE(read.warnings.empty()) << (read.warnings.empty() ? "" : read.warnings.front());
    ASSERT_EQ(read.roots.size(), 1u);
    const auto gates = read.roots[0]->FindAllInChildren<ExpeditionGatewayBehaviour>(true);
    ASSERT_EQ(gates.size(), 2u);
    const GameScene* scene = read.roots[0]->Get<GameScene>();
    ASSERT_NE(scene, nullptr);
    int automatic = 0;
    for (const ExpeditionGatewayBehaviour* gate : gates) {
        const EntityController* entity = gate->Owner().Get<EntityController>();
        ASSERT_NE(entity, nullptr);
        SCOPED_TRACE(gate->Owner().name);
        // The scene attaches only the entities it lists.
        EXPECT_TRUE(std::any_of(scene->entities.begin(), scene->entities.end(), [&](const auto& listed) {
            // Both the id and the target have to match; an entry with the right id that points to
            // another entity does not count.
            return listed.id == entity->id && listed.target.Get() == entity;
        }));
        EXPECT_EQ(gate->openedViewState, "Open");
        EXPECT_NE(gate->warp0, gate->warp1);
        // Only the gate that opens by itself has to name the trip's node; the other one is left
        // out of that check.
        if (!gate->autoOpen) continue;
        ++automatic;
        EXPECT_EQ(gate->gate.id(), "00003008.220") << "the trip's gate node";
    }
    // Two gates were found above, so a count of one also means that the other is opened by hand.
    EXPECT_EQ(automatic, 1);
}

}  // namespace
}  // namespace tamrows::client::testing
