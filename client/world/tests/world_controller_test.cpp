/*
 * Follows successful scene switches from the loading screen to the scene-changed listeners, along
 * with what comes after them: bundles freed, status events sent and entities attached. World plays
 * the surroundings, recording progress markers, log lines, sent requests and unloaded bundles for
 * the tests to compare. ScenesWorld adds a scene written as JSON whose middle entity throws in
 * Attach, with LoadWatcher on its root to catch the moment the scene counts as loaded. Time moves
 * when a test runs frames, so results that need destruction or elapsed seconds are checked after
 * Frames.
 */
#include "client/world/world_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/world/entity/entity_controller.h"
#include "client/visuals/math/world_utils.h"
#include "client/world/game_scene.h"
#include "client/world/tests/support/world.h"
#include "client/world/world_services.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client {
namespace {

using testing::World;

// An entity whose attachment fails.
class ThrowingEntity : public EntityController {
public:
    // Throws before doing any work, so the entity stays unspawned and the test can look at how the
    // scene deals with it.
    void Attach(GameScene&) override { throw std::runtime_error("no place for it"); }
    BOOST_DESCRIBE_CLASS(ThrowingEntity, (EntityController), (), (), ())
};

// A root component told when its scene has loaded; it sees the entities attached.
class LoadWatcher : public GameSceneComponent {
public:
    // Taken at the time of the call, which shows whether the entities were already in the scene
    // when SceneLoaded ran.
    std::size_t entitiesSeen = 0;
    int calls = 0;
    void SceneLoaded(GameScene& scene) override {
        ++calls;
        entitiesSeen = scene.entityCount();
    }
    BOOST_DESCRIBE_CLASS(LoadWatcher, (GameSceneComponent), (), (), ())
};

constexpr const char* kEntitiesGuid = "6b1f0e2a9c4d4e8f8a7b3c2d1e0f9a85";

// Builds a bundle with one scene, whose path contains the guid text by which it is looked up. The
// entities list ties ids 1, 2 and 3 to the components 11, 21 and 31, not to the objects 10, 20 and
// 30 that hold them; the same ids must also stand in the components' own id fields.
std::vector<engine::assets::BundleContents::Scene> EntityScene() {
    return {{"Scenes/" + World::GuidText(kEntitiesGuid) + ".scene", R"({"objects":[{"id":1,"name":"Entities","active":true,
        "components":[{"type":"GameScene","id":2,"fields":{"attachedSceneData":12295,"entities":[
          {"id":1,"target":{"ref":11}},{"id":2,"target":{"ref":21}},{"id":3,"target":{"ref":31}}]}},
          {"type":"LoadWatcher","id":3}],
        "children":[
          {"id":10,"name":"Well","active":true,"components":[{"type":"EntityController","id":11,"fields":{"id":1}}]},
          {"id":20,"name":"Broken crate","active":true,"components":[{"type":"ThrowingEntity","id":21,"fields":{"id":2}}]},
          {"id":30,"name":"Tree","active":true,"components":[{"type":"EntityController","id":31,"fields":{"id":3}}]}]}]})"}};
}

class ScenesWorld : public World {
public:
    // The JSON names these two components by string, so they have to be registered before the
    // scene is loaded.
    ScenesWorld() : World(EntityScene()) {
        host().Types().Component<ThrowingEntity>("ThrowingEntity");
        host().Types().Component<LoadWatcher>("LoadWatcher");
    }
};

TEST(WorldController, ASwitchSetsEveryMarkerInOrderAndTellsTheListeners) {
    World world;
    std::vector<std::string> changed;
    world.controller->AddSceneChanged([&](GameScene* scene) { changed.push_back(scene->Owner().name); });
    std::vector<std::string> pictures;
    // Called before loading begins, so the flag is still false here; it is false again after the
    // switch.
    WorldServices::Current().showLoadingScreen = [&](std::shared_ptr<TimedLoadingProgress>, const std::string& picture) {
        pictures.push_back(picture);
        EXPECT_FALSE(WorldController::loading()) << "loading starts once the screen is shown";
        return korv::Task<void>::Completed();
    };
    auto [scene, raw] = world.Run(world.controller->LoadScene(*world.home, nullptr, "home picture"));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene, world.controller->currentScene());
    EXPECT_EQ(scene->Owner().name, "Home");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->handle(), scene->Owner().Scene());
    // Nothing was loaded before this switch, yet the two unload markers are set as well: the
    // sequence does not depend on having an old scene.
    EXPECT_EQ(world.Markers(),
              (std::vector<std::string>{"start", "unload_scene", "load", "prefetch", "clean", "unload_dependencies", "Finish"}));
    EXPECT_FALSE(world.Logged("does not exist for loading sequence"));
    EXPECT_EQ(changed, (std::vector<std::string>{"Home"}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"home picture"}));
    EXPECT_FALSE(WorldController::loading());
    EXPECT_TRUE(scene->initializationComplete());
    EXPECT_TRUE(world.Logged("GameScene: LoadScene"));

    // Away to the lagoon: the home closes and goes with its bundles; the camera takes the
    // lagoon's view area and zoom range.
    GameScene* oldHome = scene;
    // The raw pointer would dangle after the unload. The reference turns false once its object is
    // destroyed and can be tested then.
    const engine::core::ObjectRef<GameScene> homeRef(oldHome);
    auto [lagoon, lagoonRaw] = world.Run(world.controller->LoadScene(*world.lagoon, nullptr, ""));
    ASSERT_NE(lagoon, nullptr);
    // One more frame lets the destruction of the old scene finish before the reference is checked.
    world.Frames(1);
    EXPECT_FALSE(homeRef) << "the old scene is unloaded";
    EXPECT_EQ(world.provider->unloaded, (std::vector<std::string>{World::GuidText(World::kHomeGuid)}));
    EXPECT_EQ(changed, (std::vector<std::string>{"Home", "Lagoon"}));
    EXPECT_EQ(world.controller->cameraController.zoomRange.min, 2);
    EXPECT_EQ(world.controller->cameraController.zoomRange.max, 8);
    EXPECT_TRUE(world.Logged("GameScene: OnDestroy"));

    // The same scene again reloads it but keeps its bundles.
    world.Run(world.controller->LoadScene(*world.lagoon, nullptr, ""));
    // The single entry is still the one from leaving home, so the reload added none for the
    // lagoon.
    EXPECT_EQ(world.provider->unloaded.size(), 1u);

    // A listener added while a scene is current hears of it at once.
    std::string atOnce;
    world.controller->AddSceneChanged([&](GameScene* current) { atOnce = current->Owner().name; });
    EXPECT_EQ(atOnce, "Lagoon");
}

// The times run from the load. With steps of one second the checks fall at 9, 11, 59 and 62
// seconds, one just before and one just after each sample is due.
TEST(WorldController, ASwitchReportsTheLoadThenSamplesTheFrameRateAtTenAndSixtySeconds) {
    World world;
    world.Run(world.controller->LoadScene(*world.lagoon, nullptr, ""));
    ASSERT_EQ(world.sender->sent.size(), 1u);
    const auto* loaded = dynamic_cast<const Status::SendEvent*>(world.sender->sent[0].get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->action, "LocationLoaded");
    EXPECT_EQ(loaded->item, world.lagoon->itemId);
    ASSERT_TRUE(loaded->detail.has_value());
    EXPECT_NE(loaded->detail->find("\"loadType\":\"LoadScene\""), std::string::npos);
    world.Frames(9, 1.0f);
    EXPECT_EQ(world.sender->sent.size(), 1u) << "no sample before 10 seconds";
    world.Frames(2, 1.0f);
    ASSERT_EQ(world.sender->sent.size(), 2u);
    const auto* first = dynamic_cast<const Status::PerformanceMetrics*>(world.sender->sent[1].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->detail, "10");
    EXPECT_EQ(first->id, world.lagoon->itemId);
    EXPECT_GT(first->fps, 0);
    // 9 + 2 + 48 makes 59 seconds, still short of the second sample.
    world.Frames(48, 1.0f);
    EXPECT_EQ(world.sender->sent.size(), 2u);
    world.Frames(3, 1.0f);
    ASSERT_EQ(world.sender->sent.size(), 3u);
    EXPECT_EQ(dynamic_cast<const Status::PerformanceMetrics&>(*world.sender->sent[2]).detail, "60");
}

TEST(WorldController, AnEntityThatFailsToAttachIsLoggedAndDeactivatedWhileTheOthersAttach) {
    ScenesWorld world;
    auto config = configs::testing::MakeItem<configs::RegularSceneData>(12299, "Entities");
    config->scene = World::Scene(kEntitiesGuid);
    // The provider must list the guid, or the reference counts as invalid and LoadScene returns
    // without a scene.
    world.provider->guids = {kEntitiesGuid};
    // No config is passed, just the scene reference, so the scene keeps the attachedSceneData of
    // its JSON, 12295, and not the id 12299 of the config made above.
    auto [scene, raw] = world.Run(world.controller->LoadScene(config->scene, nullptr, nullptr, ""));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(world.Logged("Error while attaching object Broken crate"));
    EXPECT_TRUE(world.Logged("no place for it"));
    EntityController* well = scene->GetEntity(SceneId{1});
    EntityController* crate = scene->GetEntity(SceneId{2});
    EntityController* tree = scene->GetEntity(SceneId{3});
    ASSERT_NE(well, nullptr);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(well->spawned());
    // The tree comes after the broken crate in the list, so its being spawned shows that attaching
    // went on after the exception.
    EXPECT_TRUE(tree->spawned());
    EXPECT_FALSE(crate->spawned());
    EXPECT_FALSE(crate->Owner().ActiveSelf());
    const LoadWatcher* watcher = scene->Owner().Get<LoadWatcher>();
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(watcher->calls, 1);
    // The count includes the crate: a failed entity stays registered and GetEntity still finds it,
    // though it is neither spawned nor active.
    EXPECT_EQ(watcher->entitiesSeen, 3u);
    EXPECT_EQ(scene->GetEntity(world.lagoon.get(), SceneId{1}), well) << "configs of the same id";
    EXPECT_EQ(scene->GetEntity(world.home.get(), SceneId{1}), nullptr);
    // An object of the current scene is accessible exactly when spawned; without a profile an
    // object elsewhere is not.
    EXPECT_TRUE(WorldUtils::ObjectPotentiallyAccessible(world.lagoon.get(), SceneId{1}));
    // The crate is in the current scene but was not spawned, so being found by GetEntity is not
    // enough.
    EXPECT_FALSE(WorldUtils::ObjectPotentiallyAccessible(world.lagoon.get(), SceneId{2}));
    EXPECT_FALSE(WorldUtils::ObjectPotentiallyAccessible(world.home.get(), SceneId{1}));
}

TEST(WorldController, UnloadingTheCurrentSceneTellsNobodyAndFreesItsBundles) {
    World world;
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    int changes = 0;
    // Subscribing while home is current calls the listener at once, which accounts for the one
    // change expected below.
    world.controller->AddSceneChanged([&](GameScene*) { ++changes; });
    const engine::core::ObjectRef<GameScene> home(world.controller->currentScene());
    // The load has already left its markers, so the number is kept to show that unloading adds
    // none.
    const std::size_t markers = world.Markers().size();
    world.Run(world.controller->UnloadCurrentScene());
    world.Frames(1);
    EXPECT_EQ(world.controller->currentScene(), nullptr);
    EXPECT_EQ(world.controller->currentRawScene(), nullptr);
    EXPECT_FALSE(home);
    EXPECT_EQ(world.provider->unloaded, (std::vector<std::string>{World::GuidText(World::kHomeGuid)}));
    EXPECT_EQ(changes, 1) << "only the call at subscription";
    EXPECT_EQ(world.Markers().size(), markers) << "no progress";
    EXPECT_FALSE(WorldController::loading());
}

}  // namespace
}  // namespace tamrows::client
