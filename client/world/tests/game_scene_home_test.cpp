/*
 * Runs a home scene on a small test world and checks which objects it spawns from the player map
 * and how it shares tileable controllers. HomeWorld puts test configs, a profile and a loader that
 * hands out ready-made templates in place; a test fills the map with Place and Lay, calls
 * LoadScene and lets frames pass so that tasks can finish. The map and the loader must be set
 * before the call that reads them. The current profile and the loader are global, so both helper
 * classes undo their setting on destruction.
 */
#include "client/world/game_scene_home.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "client/world/tests/support/world.h"
#include "client/world_objects/decor/player_non_persistent_entity_behaviour.h"
#include "client/world_objects/decor/tileable_controller.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/guid.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/asset_reference.h"
#include "shared/runtime/client_profile.h"

namespace tamrows::client {
namespace {

constexpr const char* kBenchView = "5a1b2c3d4e5f40718293a4b5c6d7e801";
constexpr const char* kFenceView = "5a1b2c3d4e5f40718293a4b5c6d7e802";

// A loaded client profile holding the player map and the scenes.
class MapProfile final : public korv::ClientProfile {
public:
    // The profile makes itself the current one and counts as initialized from the start, because
    // it has no load step of its own.
    MapProfile() {
        korv::Profile::SetCurrent(this);
        initialized = true;
    }
    ~MapProfile() override { korv::Profile::SetCurrent(nullptr); }
    std::string id() const override { return "client"; }
    korv::ModuleBase& GetModule(std::type_index type, bool) override {
        // Any type other than Scenes gets the player map, so a test that needs a third module must
        // extend this.
        if (type == std::type_index(typeid(modules::Scenes))) return scenes;
        return map;
    }
    korv::Timestamp time() const override { return korv::Timestamp(1); }
    std::string hash() const override { return {}; }
    void setHash(std::string_view) override {}
    void ApplyClientPatch(const korv::ProfileData&) override {}
    modules::PlayerMap map;
    modules::Scenes scenes;
};

// The test world with a bench decoration and two tileable kinds loaded, templates for the bench
// (an entity with the decorations' base) and the fence (an entity with a tileable controller),
// every load counted, and a home scene with its player-objects container.
class HomeWorld {
public:
    HomeWorld() {
        bench->view.assetGuid = korv::Guid::Parse(kBenchView);
        fence->mainView.assetGuid = korv::Guid::Parse(kFenceView);
        // The gate shares the fence's view, so the tests can tell sharing a view from sharing a
        // controller.
        gate->mainView.assetGuid = korv::Guid::Parse(kFenceView);
        world.configs->Reload({world.home, world.lagoon, bench, plain, fence, gate, tower});
        for (const char* guid : {kBenchView, kFenceView}) {
            engine::core::SceneObject& templ = world.table().Create(std::string("Template ") + guid);
            templ.SetActive(false);
            templ.Add<EntityController>();
            if (guid == kBenchView) {
                templ.Add<PlayerNonPersistentEntityBehaviour>();
            } else {
                templ.Add<TileableController>();
            }
            // The key goes through Parse and ToString, the same form the loader builds from the
            // guid it is given.
            templates[korv::Guid::Parse(guid).ToString()] = &templ;
        }
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
            // Counted before the lookup, so a request for an unknown guid is counted as well,
            // although at() then throws.
            ++loads[guid.ToString()];
            engine::core::SceneObject* templ = templates.at(guid.ToString());
            // The aliasing constructor with an empty owner gives a pointer that owns nothing: the
            // object table keeps the template, and dropping the result must not delete it.
            return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), templ));
        });
        engine::core::SceneObject& root = world.table().Create("Home");
        // Inactive until the container and the grid are set, so that the scene component does not
        // wake without them.
        root.SetActive(false);
        home = &root.Add<GameSceneHome>();
        container = &world.table().Create("Player objects", &root);
        home->playerObjectsContainer = container;
        home->grid.buildableRect = {0, 0, 12, 8};
        root.SetActive(true);
    }
    ~HomeWorld() {
        // The loader captures this, so it is removed first. The home scene is destroyed by hand
        // because members go in reverse order: profile would be gone before world, whose table
        // holds the scene.
        AssetLoading::SetLoader({});
        world.table().DestroyNow(&home->Owner());
    }
    void Place(std::int32_t sceneId, korv::ItemId config) {
        auto object = std::make_shared<configs::PlayerMapObject>();
        object->id = config;
        // Each placed object gets the same cell, (3, 4), as these tests look at ids and configs,
        // not at positions.
        object->x = 3;
        object->y = 4;
        profile.map.objects.Set(static_cast<SceneId>(sceneId), object);
    }
    void Lay(korv::ItemId kind, std::vector<std::uint32_t> positions) {
        auto data = std::make_shared<modules::PlayerMapTileableData>();
        data->positions = std::move(positions);
        profile.map.tileables.Set(kind, data);
    }
    // The objects under the container made from the template of `guid`.
    int CopiesUnderContainer() const { return static_cast<int>(container->Children().size()); }

    testing::World world;
    MapProfile profile;
    std::shared_ptr<configs::PlayerDecorData> bench = configs::testing::MakeItem<configs::PlayerDecorData>(0x3011, "Bench");
    // No view.
    std::shared_ptr<configs::PlayerDecorData> plain = configs::testing::MakeItem<configs::PlayerDecorData>(0x3012, "Plain");
    std::shared_ptr<configs::TileableData> fence = configs::testing::MakeItem<configs::TileableData>(0x4001, "Fence");
    std::shared_ptr<configs::TileableData> gate = configs::testing::MakeItem<configs::TileableData>(0x4002, "Gate");
    // No main view.
    std::shared_ptr<configs::TileableData> tower = configs::testing::MakeItem<configs::TileableData>(0x4003, "Tower");
    std::map<std::string, engine::core::SceneObject*> templates;
    std::map<std::string, int> loads;
    GameSceneHome* home = nullptr;
    engine::core::SceneObject* container = nullptr;
};

TEST(GameSceneHome, SpawnsOnlyNegativeIdsAndAFailingSpawnLeavesTheOthers) {
    HomeWorld w;
    w.Place(-1, korv::ItemId{0x3011});
    w.Place(-2, korv::ItemId{0x3999});  // no such config
    // Shares the config of −1, so it shows that each id gets its own copy and that the failure of
    // −2 does not stop the rest.
    w.Place(-3, korv::ItemId{0x3011});
    w.Place(5, korv::ItemId{0x3011});
    w.Place(-4, korv::ItemId{0x3012});  // a config without a view
    w.home->LoadScene();
    w.world.Frames(2);
    struct Case {
        std::int32_t id;
        bool spawned;
    };
    const Case cases[] = {{-1, true}, {-2, false}, {-3, true}, {5, false}, {-4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EntityController* entity = w.home->GetEntity(static_cast<SceneId>(c.id));
        EXPECT_EQ(entity != nullptr, c.spawned) << "A map object with a positive id is not spawned by the home scene";
        if (entity == nullptr) continue;
        EXPECT_EQ(entity->id, static_cast<SceneId>(c.id));
        EXPECT_EQ(entity->Owner().Parent(), w.container);
        EXPECT_EQ(entity->scene(), w.home);
    }
    EXPECT_EQ(w.home->entityCount(), 2u);
    EXPECT_EQ(w.CopiesUnderContainer(), 2) << "a config without a view gives no object";
    EXPECT_TRUE(w.world.Logged("id:00003999 not found in configs")) << "the missing config's failure is logged";

    // The shop registers a bought object the same way; a taken id is refused.
    EntityController* first = w.home->GetEntity(SceneId{-1});
    // The refused call must change nothing: −1 can still be removed and −3 still answers
    // afterwards.
    EXPECT_THROW(w.home->FinishSpawningNonPersistentObject(*first, SceneId{-3}), korv::ArgumentException);
    w.home->RemoveNonPersistentEntity(*first);
    EXPECT_EQ(w.home->GetEntity(SceneId{-1}), nullptr);
    EXPECT_EQ(w.home->GetEntity(SceneId{-3}) != nullptr, true) << "removing one leaves the other";
}

TEST(GameSceneHome, TileableControllersAreMadeForLaidKindsAndSharedOnRequest) {
    HomeWorld w;
    w.Lay(korv::ItemId{0x4001}, {modules::PlayerMapTileableData::Pack(1, 1)});
    w.Lay(korv::ItemId{0x4002}, {});
    w.home->LoadScene();
    w.world.Frames(1);
    EXPECT_EQ(w.loads[korv::Guid::Parse(kFenceView).ToString()], 1) << "the laid kind gets its controller at load";
    EXPECT_EQ(w.CopiesUnderContainer(), 1) << "a kind whose position list is empty gets none";

    auto fence = w.home->GetTileableController(w.fence);
    auto again = w.home->GetTileableController(w.fence);
    ASSERT_TRUE(fence.IsCompleted());
    EXPECT_NE(fence.GetResult().Get(), nullptr);
    // Both requests come after the load has made the fence's controller, so they must return that
    // one.
    EXPECT_EQ(again.GetResult().Get(), fence.GetResult().Get());
    EXPECT_EQ(fence.GetResult()->controller()->id, SceneId::None) << "a service object";
    EXPECT_EQ(fence.GetResult()->tileable, w.fence) << "a view naming no kind takes the requested one";
    EXPECT_EQ(w.home->entityCount(), 0u);

    auto gate = w.home->GetTileableController(w.gate);
    auto gateAgain = w.home->GetTileableController(w.gate);
    EXPECT_EQ(gate.GetResult().Get(), gateAgain.GetResult().Get()) << "GetTileableController returns one task for repeated calls";
    // One copy for the fence and one for the gate, although both come from the same view.
    EXPECT_EQ(w.CopiesUnderContainer(), 2);
    // A missing view is a normal result, a completed task holding null, not an exception.
    EXPECT_EQ(w.home->GetTileableController(w.tower).GetResult().Get(), nullptr) << "a kind without a main view";
    EXPECT_NE(w.home->homeGrid(), nullptr);
    EXPECT_EQ(w.home->homeGrid()->rect.width, 12);
}

TEST(GameSceneHome, ConcurrentTileableRequestsShareOneControllerWhileItLoads) {
    HomeWorld w;
    // Nothing is laid, so loading makes no controller and the requests below are the first.
    w.home->LoadScene();
    // The fence's template arrives only when told.
    korv::TaskCompletionSource<std::shared_ptr<void>> pending;
    int loads = 0;
    // Replaces the counting loader of HomeWorld, whose task is complete at once and would leave no
    // time in which the requests overlap.
    AssetLoading::SetLoader([&](const korv::Guid&, std::type_index, bool) {
        ++loads;
        return pending.GetTask();
    });
    auto first = w.home->GetTileableController(w.fence);
    auto second = w.home->GetTileableController(w.fence);
    w.world.Frames(1);
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_EQ(loads, 1) << "the task is cached before it completes";

    engine::core::SceneObject* templ = w.templates.at(korv::Guid::Parse(kFenceView).ToString());
    // One result must complete both requests, since they wait for the same load; the frames after
    // it let the waiting code run.
    pending.SetResult(std::shared_ptr<void>(std::shared_ptr<void>(), templ));
    w.world.Frames(2);
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_NE(first.GetResult().Get(), nullptr);
    EXPECT_EQ(second.GetResult().Get(), first.GetResult().Get());
    EXPECT_EQ(w.CopiesUnderContainer(), 1);
}

}  // namespace
}  // namespace tamrows::client
