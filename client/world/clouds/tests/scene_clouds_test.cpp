#include "client/world/clouds/scene_clouds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/world/clouds/tests/support/cloud_world.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {
namespace {

using configs::BasicCloudFlags;
using testing::AddFlags;
using testing::CloudWorld;
using testing::ConnectedGrid;

std::size_t CountLogged(const CloudWorld& world, const std::string& text) {
    std::size_t count = 0;
    for (const auto& entry : world.engine.logger->Entries()) count += entry.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

TEST(SceneClouds, AGridChangeStopsAfter100001RefreshesAndTheRestRefreshAtTheNextChange) {
    CloudWorld world;
    // One row of 60000 playable clouds: opening its first cloud refreshes each about twice (its
    // height, then nothing new when its neighbour asks again), over 100001 in all.
    SceneClouds& clouds = world.Activate(ConnectedGrid(60000, 1), {.view = false, .unlocked = {0}});
    EXPECT_TRUE(world.Logged("Cloud refresh finished in 100002 operations"));
    EXPECT_FALSE(clouds.refreshQueue.empty());
    ClientCloud& last = world.cloud(59999);
    EXPECT_FALSE(std::isfinite(last.cloudHeight)) << "not reached yet";
    // The next change (a bit past the grid: nothing opens) goes on with the clouds left queued: the
    // slope from the open end (cloud 2 lies at the ground, each cloud after it one step higher)
    // reaches the far end.
    world.Unlock({60005});
    EXPECT_TRUE(clouds.refreshQueue.empty());
    float slope = 0;
    for (int k = 3; k <= 59999; ++k) slope += 0.7f;
    EXPECT_FLOAT_EQ(last.cloudHeight, slope);
    EXPECT_FALSE(last.refreshQueued);
}

TEST(SceneClouds, OnlyAChangeOfTheUnlockedBitsRefreshesAndNotifiesAndListenersAreGuarded) {
    CloudWorld world;
    SceneClouds& clouds = world.Activate(ConnectedGrid(4, 3), {.objects = 3, .unlocked = {0}});
    std::vector<std::string> calls;
    auto first = clouds.AddGroupsChanged([&] { calls.push_back("first"); });
    auto failing = clouds.AddGroupsChanged([&] {
        calls.push_back("failing");
        throw std::runtime_error("broken listener");
    });
    auto last = clouds.AddGroupsChanged([&] { calls.push_back("last"); });
    auto late = clouds.AddGroupsChangedLate([&] { calls.push_back("late"); });
    const std::size_t refreshes = CountLogged(world, "Cloud refresh finished in ");

    // The same bits in a new record object; a cleared bit alone.
    auto copy = std::make_shared<configs::SceneProgress>();
    copy->config = world.lagoon;
    copy->groups.GetBackingData() = world.record->groups.GetBackingData();
    copy->cleared.Set(SceneId{2}, true);
    world.record = copy;
    modules::Scenes::Instance().scenes.Set(world.lagoon, copy);
    world.Notify();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(CountLogged(world, "Cloud refresh finished in "), refreshes);
    EXPECT_EQ(clouds.progress, copy) << "the new record is read";

    // A change while the scene closes is ignored, and seen once it stays.
    world.scene->StartClosing();
    world.Unlock({7});
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(world.cloud(7).unlocked);
    world.scene->StopClosing();
    world.Notify();
    EXPECT_TRUE(world.cloud(7).unlocked);
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "failing", "first", "late"}));
    EXPECT_TRUE(world.Logged("[SceneClouds] A groupsChanged listener failed"));
    EXPECT_TRUE(world.Logged("broken listener"));

    // An unsubscribed listener hears no more.
    calls.clear();
    last.Reset();
    world.Unlock({3});
    EXPECT_EQ(calls, (std::vector<std::string>{"failing", "first", "late"}));
    clouds.Stop();
    calls.clear();
    world.Unlock({4});
    EXPECT_TRUE(calls.empty()) << "a stopped map no longer listens";
}

// Activating the map again makes its clouds afresh: the next notification opens them from the
// record even though its bits have not changed.
TEST(SceneClouds, AMapActivatedAgainOpensItsNewCloudsAtTheNextNotification) {
    CloudWorld world;
    configs::CloudGrid grid = ConnectedGrid(3, 1);
    grid.clouds[1].objects = {SceneId{1}};
    SceneClouds& clouds = world.Activate(grid, {.objects = 2, .unlocked = {0, 1}});
    world.Notify();
    ASSERT_EQ(clouds.GetEntityVisibility(SceneId{1}), ObjectSpawnState::Spawned);
    world.scene->InitGrid();
    world.Notify();
    EXPECT_TRUE(world.cloud(1).accessible);
    EXPECT_EQ(clouds.GetEntityVisibility(SceneId{1}), ObjectSpawnState::Spawned);
    EXPECT_FALSE(world.cloud(2).unlocked);
}

TEST(SceneClouds, ObjectVisibilityFollowsThePlayableCloudsAloneWhenThereAreAny) {
    CloudWorld world;
    // Cloud 0 is not playable and holds objects 1 and 2; cloud 1 (playable) holds object 1; cloud 2
    // (playable) holds object 3; object 4 lies in no cloud.
    configs::CloudGrid grid = ConnectedGrid(4, 1);
    grid.clouds[0].flags = grid.GetDefaultCloudFlagsForCloud(grid.CloudIdToCloudPos(0));
    grid.clouds[0].objects = {SceneId{1}, SceneId{2}};
    grid.clouds[1].objects = {SceneId{1}};
    grid.clouds[2].objects = {SceneId{3}};
    SceneClouds& clouds = world.Activate(grid, {.objects = 5});
    ClientCloud& outside = world.cloud(0);
    ClientCloud& inside = world.cloud(1);
    struct Case {
        const char* what;
        bool outsideAccessible, insideAccessible, insidePartial;
        std::int32_t id;
        ObjectSpawnState expected;
    };
    const Case cases[] = {
        {"id 0", false, false, false, 0, ObjectSpawnState::Spawned},
        {"a placed object", false, false, false, -3, ObjectSpawnState::Spawned},
        {"past the table", false, false, false, 5, ObjectSpawnState::Spawned},
        {"in no cloud", false, false, false, 4, ObjectSpawnState::Spawned},
        {"the open non-playable cloud does not count", true, false, false, 1, ObjectSpawnState::Despawned},
        {"its playable cloud opens it", false, true, false, 1, ObjectSpawnState::Spawned},
        {"a see-through playable cloud", true, false, true, 1, ObjectSpawnState::NonInteractable},
        {"no playable cloud: its clouds count", true, false, false, 2, ObjectSpawnState::Spawned},
        {"no playable cloud, covered", false, false, false, 2, ObjectSpawnState::Despawned},
    };
    for (const Case& c : cases) {
        outside.accessible = c.outsideAccessible;
        inside.accessible = c.insideAccessible;
        inside.partiallyVisible = c.insidePartial;
        EXPECT_EQ(clouds.GetEntityVisibility(static_cast<SceneId>(c.id)), c.expected) << c.what;
    }
    EXPECT_EQ(clouds.GetGroups(SceneId{1}, true)->size(), 1u);
    EXPECT_EQ(clouds.GetGroups(SceneId{2}, true), nullptr);
    EXPECT_EQ(clouds.GetGroups(SceneId{2}, false)->size(), 1u);
    EXPECT_EQ(clouds.GetGroups(SceneId{-1}, false), nullptr);
    EXPECT_EQ(clouds.EntityVisible(SceneId{0}), CloudId::Special);
    EXPECT_EQ(clouds.EntityVisible(SceneId{2}), CloudId::Special);
    EXPECT_EQ(clouds.EntityVisible(SceneId{3}), CloudId::None) << "nothing unlocked yet";
    world.Unlock({1});
    EXPECT_EQ(clouds.EntityVisible(SceneId{3}), CloudId{2}) << "next to an unlocked cloud";
}

TEST(SceneClouds, ThePlayableGroupTablesListWhatGetGroupsListsOfPlayableClouds) {
    CloudWorld world;
    // Cloud 0 is not playable and holds objects 1 and 2; object 1 also lies in cloud 1, object 3
    // in cloud 2, object 4 in clouds 3 and 1 (listed in cloud order); object 5 in no cloud.
    configs::CloudGrid grid = ConnectedGrid(5, 1);
    grid.clouds[0].flags = grid.GetDefaultCloudFlagsForCloud(grid.CloudIdToCloudPos(0));
    grid.clouds[0].objects = {SceneId{1}, SceneId{2}};
    grid.clouds[1].objects = {SceneId{1}, SceneId{4}};
    grid.clouds[2].objects = {SceneId{3}};
    grid.clouds[3].objects = {SceneId{4}};
    SceneClouds& clouds = world.Activate(grid, {.objects = 6});
    struct Case {
        const char* what;
        std::int32_t id;
        CloudId single;
        std::vector<std::int32_t> ids;
    };
    const Case cases[] = {
        {"id 0", 0, CloudId::None, {}},
        {"a placed object", -3, CloudId::None, {}},
        {"past the table", 6, CloudId::None, {}},
        {"its playable cloud only", 1, CloudId{1}, {1}},
        {"no playable cloud", 2, CloudId::None, {}},
        {"one cloud", 3, CloudId{2}, {2}},
        {"several clouds", 4, SceneClouds::kSeveralGroups, {1, 3}},
        {"in no cloud", 5, CloudId::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto id = static_cast<SceneId>(c.id);
        EXPECT_EQ(clouds.PlayableGroupOf(id), c.single);
        std::vector<std::int32_t> ids;
        for (const CloudId cloud : clouds.PlayableGroupIds(id)) ids.push_back(static_cast<std::int32_t>(cloud));
        EXPECT_EQ(ids, c.ids);
        std::vector<std::int32_t> listed;
        if (const std::vector<ClientCloud*>* groups = clouds.GetGroups(id, true)) {
            for (const ClientCloud* cloud : *groups) listed.push_back(static_cast<std::int32_t>(cloud->index()));
        }
        EXPECT_EQ(ids, listed) << "the same clouds as GetGroups";
    }
}

TEST(SceneClouds, ClearedObjectsChestsGatewaysAndGroupLookups) {
    CloudWorld world;
    configs::CloudGrid grid = ConnectedGrid(3, 3);
    grid.links = {{CloudId{7}, CloudId{1}}};
    SceneClouds& clouds = world.Activate(grid, {.objects = 4});
    world.record->cleared.Set(SceneId{2}, true);
    world.record->cleared.Set(SceneId{0}, true);
    struct Case {
        std::int32_t id;
        bool chestOpened, obstacleCleared;
    };
    const Case cases[] = {{-5, true, false}, {0, true, false}, {2, true, true}, {3, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(clouds.ChestOpened(static_cast<SceneId>(c.id)), c.chestOpened) << c.id;
        EXPECT_EQ(clouds.ObstacleCleared(static_cast<SceneId>(c.id)), c.obstacleCleared) << c.id;
    }
    configs::CloudLinkData link;
    EXPECT_TRUE(clouds.TryGetGateway(&world.cloud(1), &world.cloud(7), link));
    EXPECT_EQ(link.p0, CloudId{7});
    EXPECT_EQ(link.p1, CloudId{1});
    EXPECT_FALSE(clouds.TryGetGateway(&world.cloud(1), &world.cloud(2), link));
    EXPECT_EQ(link.p0, CloudId{0});
    EXPECT_EQ(clouds.GetGroup(CloudId::None), nullptr);
    EXPECT_EQ(clouds.GetGroup(CloudId{8}), nullptr) << "3 × 3 holds ids 0 to 7";
    EXPECT_EQ(clouds.GetGroup(CloudId{-7}), nullptr);
    EXPECT_EQ(clouds.countX(), 3);
    EXPECT_EQ(clouds.FindGroup(world.cloud(4).worldPosition), &world.cloud(4));
    EXPECT_EQ(clouds.FindGroup(world.cloud(4).worldPosition, nullptr), &world.cloud(4));
    EXPECT_EQ(clouds.FindGroup({100, 0, 100}), nullptr);
}

// A prerequisite that is never completed.
class PendingNode : public configs::ExpeditionNode {
public:
    bool completed() const override { return false; }
};

TEST(SceneClouds, SearchesFindTheNearestUnlockedCloudDistancesAndPaths) {
    CloudWorld world;
    // A row of six: obstacle 1 (cost 5) in cloud 2, obstacle 2 with an unmet prerequisite in cloud 4.
    configs::CloudGrid grid = ConnectedGrid(6, 1);
    grid.clouds[2].objects = {SceneId{1}};
    grid.clouds[2].lastObstacle = 1;
    grid.clouds[4].objects = {SceneId{2}};
    grid.clouds[4].lastObstacle = 1;
    auto obstacle = configs::testing::MakeItem<configs::ObstacleData>(900, "rock");
    obstacle->energyCost = 5;
    configs::SceneObstacleExtraData extra;
    extra.id = SceneId{2};
    extra.prerequisite = std::make_shared<PendingNode>();
    world.lagoon->obstacleExtras = {extra};
    world.lagoon->entities = {nullptr, obstacle, nullptr};
    SceneClouds& map = world.Activate(grid, {.objects = 3, .unlocked = {0}});
    EXPECT_EQ(world.cloud(2).cost, 5);
    EXPECT_TRUE(world.cloud(4).HasBlockingObstacle());
    EXPECT_FALSE(world.cloud(2).HasBlockingObstacle());

    // From clouds that are unlocked themselves: the first of them at once.
    std::vector<ClientCloud*> targets{&world.cloud(5), &world.cloud(0)};
    EXPECT_EQ(map.FindClosestGroup(targets), &world.cloud(0));
    std::vector<ClientCloud*> far{&world.cloud(5)};
    EXPECT_EQ(map.FindClosestGroup(far), &world.cloud(0));

    // Distances from the unlocked cloud 0: each step costs 1 plus the cost of the cloud left, and
    // a cloud with an unmet prerequisite 1000 more, its own cost counted at the end.
    const std::vector<std::int32_t> distances = map.ComputeCurrentDistanceMap(nullptr);
    EXPECT_EQ(distances, (std::vector<std::int32_t>{-1, 2, 3 + 5, 9, 10 + 1000, 1011}));

    // The way down the map from the far end, and a path of one from an open cloud.
    std::vector<ClientCloud*> path;
    map.MapToPath(distances, &world.cloud(5), path);
    EXPECT_EQ(path, (std::vector<ClientCloud*>{&world.cloud(5), &world.cloud(4), &world.cloud(3), &world.cloud(2), &world.cloud(1)}));
    path.clear();
    map.MapToPath(distances, &world.cloud(1), path);
    EXPECT_EQ(path, (std::vector<ClientCloud*>{&world.cloud(1)}));

    // Destinations: the playable cloud at the point, else none without an entity.
    PathDestination destination;
    destination.point = world.cloud(3).worldPosition;
    const auto groups = map.GetDestinationGroups(destination);
    ASSERT_TRUE(groups.has_value());
    EXPECT_EQ(*groups, (std::vector<ClientCloud*>{&world.cloud(3)}));
    destination.point = {500, 0, 500};
    EXPECT_FALSE(map.GetDestinationGroups(destination).has_value());
}

TEST(SceneClouds, ClearingAnObjectWouldOpenItsCloudAndTheClearedCloudsBehindIt) {
    CloudWorld world;
    configs::CloudGrid grid = ConnectedGrid(5, 1);
    grid.clouds[1].objects = {SceneId{1}};
    grid.clouds[1].lastObstacle = 1;
    grid.clouds[3].objects = {SceneId{2}};
    grid.clouds[3].lastObstacle = 1;
    SceneClouds& clouds = world.Activate(grid, {.objects = 3, .unlocked = {0}});
    EXPECT_EQ(clouds.GetLockedGroups(SceneId{1}), (std::vector<CloudId>{CloudId{1}, CloudId{2}}));
    EXPECT_TRUE(clouds.GetLockedGroups(SceneId{2}).empty()) << "cloud 3 is out of reach";
    EXPECT_TRUE(clouds.GetLockedGroups(SceneId{4}).empty());
}

TEST(SceneClouds, BrokenGridDataIsSkippedWithOneWarningPerCloud) {
    CloudWorld world;
    configs::CloudGrid grid = ConnectedGrid(3, 2);
    // Objects past the table, a link end outside the grid, and a gateway with twelve links.
    grid.clouds[1].objects = {SceneId{1}, SceneId{40}, SceneId{-3}};
    grid.links.push_back({CloudId{0}, CloudId{99}});
    AddFlags(grid, 0, BasicCloudFlags::HasGateway);
    AddFlags(grid, 4, BasicCloudFlags::HasGateway);
    for (std::int32_t i = 0; i < 12; ++i) grid.links.push_back({CloudId{4}, static_cast<CloudId>(i % 4)});
    SceneClouds& clouds = world.Activate(grid, {.objects = 2, .unlocked = {0}});
    EXPECT_EQ(CountLogged(world, "[SceneClouds] Scene Clouds, cloud 1: lists object 40"), 1u);
    EXPECT_EQ(CountLogged(world, "cloud 1:"), 1u) << "one warning for the cloud";
    EXPECT_EQ(CountLogged(world, "[SceneClouds] Scene Clouds, cloud 0: links to cloud 99"), 1u);
    EXPECT_EQ(CountLogged(world, "[SceneClouds] Scene Clouds, cloud 4: has more than 10 neighbours"), 1u);
    EXPECT_EQ(world.cloud(4).pathNeighbours().size(), 10u);
    EXPECT_EQ(clouds.GetGroups(SceneId{1}, false)->size(), 1u);

    CloudWorld negative;
    configs::CloudGrid broken;
    broken.countX = -4;
    broken.countY = 3;
    SceneClouds& empty = negative.Activate(broken);
    EXPECT_TRUE(empty.clientClouds.empty());
    EXPECT_TRUE(negative.Logged("[SceneClouds] Scene Clouds: the cloud grid's counts"));
    EXPECT_EQ(empty.FindGroup({0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace tamrows::client
