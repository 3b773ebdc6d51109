/*
 * Drives the collection slots of SmallSystems from both ends and compares what comes out in the
 * middle. Collections go in and out through ExpeditionServices, scene changes arrive from the
 * world's controller, and the outcome is read from HomeServices, as the HUD would read it, and
 * from the systems' own list. A listener writes the flag of each change notification into one
 * list, so a test checks both how many were raised and in which order. The services and the system
 * are reached through static accessors, so the world sets them up in its constructor and takes
 * them down in its destructor.
 */
#include "client/features/retention/chores/small_systems.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "client/features/expeditions/behaviours/collection_behaviour.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/kernel/delegate.h"
#include "client/screens/home/common/home_services.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client::testing {
namespace {

// A collection of one expedition that counts its taps.
class CountingCollection final : public ICollectionBehaviour {
public:
    explicit CountingCollection(configs::ExpeditionData* expedition) : expedition_(expedition) {}
    void OnClick() override { ++clicks; }
    bool CanComplete() const override { return canComplete; }
    korv::Timestamp finishTime() const override { return finish; }
    std::shared_ptr<Icon> icon() const override { return nullptr; }
    korv::Event<bool>& changed() override { return changed_; }
    configs::ExpeditionData* expedition() const override { return expedition_; }

    // Stands for progress inside the collection. The flag travels unchanged to the HUD's listener,
    // but only while this collection is the active one.
    void Report(bool progressed) { changed_.Invoke(progressed); }

    int clicks = 0;
    bool canComplete = false;
    korv::Timestamp finish = korv::Timestamp::Null;

private:
    configs::ExpeditionData* expedition_;
    korv::Event<bool> changed_;
};

// The test world (a clock the test sets) standing on the home scene, with a trip expedition whose
// access node opened the lagoon, a second expedition, a fresh SmallSystems following the world's
// scene changes, the retention's collection slots installed and the HUD's listener recording
// what it hears.
class CollectionsWorld {
public:
    CollectionsWorld() {
        profile.Add(scenes);
        access = configs::testing::MakeComponent<configs::ENodeSceneAccess>(1, "LagoonAccess");
        access->scene = world.lagoon;
        trip = MakeExpedition(20001, access);
        // This node gets no scene and is never passed to InitScene, so no move in these tests
        // leads to the second expedition. Its collection can sit in the list without becoming
        // active.
        other = MakeExpedition(20002, configs::testing::MakeComponent<configs::ENodeSceneAccess>(2, "Elsewhere"));
        scenes.scene = world.home;
        scenes.InitScene(world.lagoon, access);
        (void)SmallSystems::CreateSystem();
        systems = SmallSystems::Instance();
        // MoveTo reaches the systems through this subscription; the tests never call SceneChanged
        // themselves.
        world.controller->AddSceneChanged(Delegate<GameScene*>::Of<&SmallSystems::SceneChanged>(systems));
        SmallSystems::InstallCollectionServices();
        // The returned handle keeps the listener subscribed, so it is stored for the life of the
        // world. The lambda writes into this object's own list.
        hudListener = HomeServices::Current().onCollectionsChanged([this](bool notify) { heard.push_back(notify); });
    }
    ~CollectionsWorld() {
        // The listener goes first, so nothing raised during Dispose is recorded. The two service
        // tables are reset last, and the next test starts without the slots installed here.
        hudListener.reset();
        systems->Dispose();
        HomeServices::Reset();
        ExpeditionServices::Reset();
    }

    // The player goes to the scene: the profile's scene, then the world's switch to it.
    void MoveTo(const std::shared_ptr<configs::SceneData>& scene) {
        // The profile is changed before the world switches, so a handler of the scene change
        // already finds the new scene there.
        scenes.scene = scene;
        world.Run(world.controller->LoadScene(*scene, nullptr, ""));
    }
    void Add(ICollectionBehaviour& collection) { ExpeditionServices::Current().addCollection(collection); }
    void Remove(ICollectionBehaviour& collection) { ExpeditionServices::Current().removeCollection(collection); }
    std::optional<HomeActiveCollection> Hud() const { return HomeServices::Current().activeCollection(); }

    World world;
    WidgetProfile profile;
    TestGameClock clock{profile, 1'700'000'000};
    modules::Scenes scenes;
    std::shared_ptr<configs::ENodeSceneAccess> access;
    std::shared_ptr<configs::ExpeditionData> trip, other;
    SmallSystems* systems = nullptr;
    std::shared_ptr<void> hudListener;
    std::vector<bool> heard;

private:
    static std::shared_ptr<configs::ExpeditionData> MakeExpedition(std::int32_t id, std::shared_ptr<configs::ExpeditionNode> node) {
        auto expedition = configs::testing::MakeItem<configs::ExpeditionData>(id, "expedition " + std::to_string(id));
        expedition->elements = {std::move(node)};
        // Init follows the assignment of the elements, so the expedition already holds its one
        // node when it runs.
        expedition->Init();
        return expedition;
    }
};

TEST(SmallSystemsCollections, ACollectionOfAnotherExpeditionWaitsForItsSceneAndTheHudFollowsIt) {
    CollectionsWorld w;
    CountingCollection collection(w.trip.get());
    collection.canComplete = true;
    collection.finish = korv::Timestamp(1'700'003'600);
    w.Add(collection);
    EXPECT_FALSE(w.Hud().has_value()) << "the home scene belongs to no expedition";
    EXPECT_TRUE(w.heard.empty());
    // The collection is in the list by now but not active, so this shows that being added does not
    // subscribe the HUD to its reports.
    collection.Report(true);
    EXPECT_TRUE(w.heard.empty()) << "only the active collection's reports reach the HUD";

    w.MoveTo(w.world.lagoon);
    ASSERT_EQ(w.systems->activeCollection(), &collection);
    // Activation itself raises one notification with false. The later entries in the list come
    // from reports and carry the reported flag.
    EXPECT_EQ(w.heard, std::vector<bool>{false});
    const std::optional<HomeActiveCollection> shown = w.Hud();
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->canComplete);
    EXPECT_EQ(shown->finishTime, korv::Timestamp(1'700'003'600));
    // The tap goes through the callback in the value handed to the HUD, not straight to the
    // collection.
    shown->onClick();
    EXPECT_EQ(collection.clicks, 1);
    collection.Report(true);
    collection.Report(false);
    EXPECT_EQ(w.heard, (std::vector<bool>{false, true, false}));

    w.heard.clear();
    // The switch really runs again here. The silence comes from the active collection staying the
    // same, unlike a change that starts and ends with none active, which does notify.
    w.MoveTo(w.world.lagoon);
    EXPECT_TRUE(w.heard.empty()) << "the scene of the active collection's expedition again: nothing changes";

    w.MoveTo(w.world.home);
    EXPECT_EQ(w.heard, std::vector<bool>{false});
    EXPECT_FALSE(w.Hud().has_value());
    collection.Report(true);
    EXPECT_EQ(w.heard, std::vector<bool>{false}) << "the subscription left with the active collection";
}

TEST(SmallSystemsCollections, OnlyRemovingTheActiveCollectionChangesItAndTheNextOfTheSceneTakesOver) {
    CollectionsWorld w;
    w.MoveTo(w.world.lagoon);
    EXPECT_EQ(w.heard, std::vector<bool>{false}) << "a scene change with no collection of the scene still tells the HUD";
    w.heard.clear();
    CountingCollection first(w.trip.get());
    CountingCollection elsewhere(w.other.get());
    auto second = std::make_unique<CountingCollection>(w.trip.get());
    w.Add(first);
    EXPECT_EQ(w.heard, std::vector<bool>{false});
    w.Add(elsewhere);
    // The registration adds the collection when built and removes it when destroyed. It is
    // declared after the collection, so on leaving the test it is destroyed first, while the
    // collection still exists.
    auto registration = std::make_unique<CollectionRegistration>(*second);
    // Adding a listed collection again neither moves nor repeats it: the order stays first,
    // elsewhere, second.
    w.Add(first);
    EXPECT_EQ(w.systems->collections, (std::vector<ICollectionBehaviour*>{&first, &elsewhere, second.get()})) << "no duplicates";
    EXPECT_EQ(w.heard, std::vector<bool>{false}) << "a second collection of the scene leaves the active one";

    w.Remove(elsewhere);
    // The second removal finds nothing to remove and passes quietly.
    w.Remove(elsewhere);
    EXPECT_EQ(w.heard, std::vector<bool>{false}) << "removing one that is not active raises nothing";
    // Taken while the first collection is active and kept past its removal, to show what an old
    // callback held by the HUD does.
    const std::optional<HomeActiveCollection> stale = w.Hud();
    ASSERT_TRUE(stale.has_value());

    w.Remove(first);
    // Losing the first collection and choosing the second make a single notification, not one for
    // each step.
    EXPECT_EQ(w.heard, (std::vector<bool>{false, false}));
    EXPECT_EQ(w.systems->activeCollection(), second.get()) << "the search finds the next collection of the scene";
    stale->onClick();
    EXPECT_EQ(first.clicks, 0) << "a tap on a collection that left does nothing";
    // Two reports add just one entry, the true of the second collection: the subscription moved
    // over together with the active role.
    first.Report(true);
    second->Report(true);
    EXPECT_EQ(w.heard, (std::vector<bool>{false, false, true}));

    registration.reset();
    EXPECT_EQ(w.heard, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(w.systems->activeCollection(), nullptr);
    EXPECT_FALSE(w.Hud().has_value());
    EXPECT_TRUE(w.systems->collections.empty());
}

}  // namespace
}  // namespace tamrows::client::testing
