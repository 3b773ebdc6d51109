/*
 * Checks how QuestGuidance chooses among candidates: the nearest entity with the cloud path to it,
 * the best scene, and the obstacles worth pointing at. HintWorld places the entities, and Row lays
 * a line of clouds and assigns entity ids to them. In the expected numbers a covered entity costs
 * one more than the clouds on its path, so cloud 11 has a path of 11 and costs 12. The path
 * argument is rewritten by each search, which lets a test reuse one vector.
 */
#include "client/features/expeditions/hints/quest_guidance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client {
namespace {

using testing::HintWorld;

// Turns the result into a name, with "none" for no entity, so that a failed check prints something
// readable. Path and fallback are optional because many checks need only the winner.
std::string Nearest(const std::vector<EntityController*>& entities, std::vector<ClientCloud*>* path = nullptr,
                    const std::vector<EntityController*>* fallback = nullptr) {
    return HintWorld::NameOf(QuestGuidance::FindNearestEntity(entities, path, fallback));
}

TEST(QuestGuidanceSearch, SpawnedEntitiesGoByDistanceTheEarlierOnTiesAndAlwaysBeforeHiddenOnes) {
    HintWorld world;
    // East and West share the position {3, 0} despite their names, which makes the tie exact.
    EntityController& east = world.Target("East", 3, {3, 0});
    EntityController& west = world.Target("West", 4, {3, 0});
    EntityController& far = world.Target("Far", 5, {0, 8});
    EntityController& hidden = world.Target("Hidden", 6, {0, 0}, false);
    // Starts with one entry so that the emptiness check proves the search clears the path, not
    // merely that it adds nothing.
    std::vector<ClientCloud*> path{nullptr};
    EXPECT_EQ(Nearest({&far, &east, &west}, &path), "East") << "two spawned entities at equal distance: the earlier one wins";
    EXPECT_TRUE(path.empty()) << "the path is emptied";
    // Swapping the two changes the winner, so the tie is settled by place in the list, not by
    // order of creation.
    EXPECT_EQ(Nearest({&west, &east}), "West");
    EXPECT_EQ(Nearest({&hidden, &far}), "Far") << "a spawned entity wins over a hidden one however near";
    EXPECT_EQ(Nearest({nullptr, &hidden, &far, &west, &east}), "West") << "the spawned ones after hidden ones by distance";
    EXPECT_EQ(Nearest({}), "none");
}

// A secret hidden object that never becomes a target.
class SecretHandler final : public EntityBehaviour, public ISecretEntity {};

TEST(QuestGuidanceSearch, AmongHiddenEntitiesTheCheapestCloudWinsAndSecretOnesAreNeverChosen) {
    HintWorld world;
    // Each pair is an entity id and its cloud index. Id 7 is not listed, so that entity is hidden
    // without lying under any cloud.
    world.Row(20, {{5, 14}, {6, 11}, {8, 2}});
    EntityController& open = world.Target("Uncovered", 7, {0, 0}, false);
    EntityController& costly = world.Target("Cost 15", 5, {1, 0}, false);
    // Placed at x = 9 against x = 1 for the costlier one, so a choice by distance would pick the
    // wrong entity.
    EntityController& cheap = world.Target("Cost 12", 6, {9, 0}, false);
    EntityController& secret =
        world.Target("Secret", 8, {0, 0}, false, [](EntityController& entity) { entity.Owner().Add<SecretHandler>(); });
    std::vector<ClientCloud*> path;
    EXPECT_EQ(Nearest({&open, &costly, &cheap}, &path), "Cost 12") << "12 beats 15, and any covered entity an uncovered one";
    EXPECT_EQ(path.size(), 11u) << "clouds 11 down to 1";
    EXPECT_EQ(Nearest({&secret, &open}), "Uncovered") << "an uncovered entity only when nothing covered competes";
    EXPECT_EQ(Nearest({&secret}), "none");
    // A ghost path exists only for a covered entity; for the uncovered one the optional is empty,
    // not a path of length zero.
    ASSERT_TRUE(QuestGuidance::GetGhostPath(std::vector<EntityController*>{&costly}).has_value());
    EXPECT_FALSE(QuestGuidance::GetGhostPath(std::vector<EntityController*>{&open}).has_value());
}

TEST(QuestGuidanceSearch, AnEntityInSeveralCloudsCountsItsCheapestAndEverySearchReadsTheCloudsAsTheyAreThen) {
    HintWorld world;
    // Id 5 appears twice, which puts one entity into clouds 14 and 3 at the same time.
    world.Row(20, {{5, 14}, {5, 3}, {6, 11}, {8, 2}, {9, 16}});
    EntityController& twice = world.Target("Clouds 14 and 3", 5, {0, 0}, false);
    EntityController& eleven = world.Target("Cloud 11", 6, {0, 0}, false);
    EntityController& secret =
        world.Target("Secret", 8, {0, 0}, false, [](EntityController& entity) { entity.Owner().Add<SecretHandler>(); });
    EntityController& sixteen = world.Target("Cloud 16", 9, {0, 0}, false);
    std::vector<ClientCloud*> path;
    EXPECT_EQ(Nearest({&eleven, &twice}, &path), "Clouds 14 and 3") << "its cloud 3 (cost 4) beats cloud 11 (cost 12)";
    EXPECT_EQ(path.size(), 3u) << "clouds 3 down to 1";
    EXPECT_EQ(Nearest({&secret, &eleven}), "Cloud 11") << "a secret entity in a cheaper cloud is passed over";
    EXPECT_EQ(Nearest({&eleven, &sixteen}), "Cloud 11");

    // Cloud 15 opens after those searches: cloud 16 now costs 2, cloud 11 5.
    world.record->groups.Set(CloudId{15}, true);
    // Setting the group changes the record; the notification and one frame follow before the next
    // search reads the clouds.
    world.scenes.NotifyChanges();
    world.Frames(1);
    // With cloud 15 open, cloud 16 needs only itself, 1 + 1 = 2. Cloud 11 is now reached from the
    // other side through 14, 13, 12 and 11, 4 + 1 = 5, instead of the 12 it cost before.
    EXPECT_EQ(Nearest({&eleven, &sixteen}, &path), "Cloud 16") << "no cost is kept from an earlier search";
    ASSERT_FALSE(path.empty());
    // The path runs from the target's own cloud towards the open area, so its front is the cloud
    // that covers the entity.
    EXPECT_EQ(path.front()->index(), CloudId{16});

    // The map built again over new object lists: the entity of id 5 now lies in cloud 2 alone.
    world.Row(20, {{5, 2}, {6, 1}});
    EXPECT_EQ(Nearest({&twice, &eleven}, &path), "Cloud 11") << "cloud 1 (cost 2) beats cloud 2 (cost 3)";
    // The name "Clouds 14 and 3" is only the label given at creation; the entity now lies in cloud
    // 2, and its path is clouds 2 and 1.
    EXPECT_EQ(Nearest({&sixteen, &twice}, &path), "Clouds 14 and 3") << "the entity of id 9 lies in no cloud now";
    EXPECT_EQ(path.size(), 2u);
}

TEST(QuestGuidanceSearch, TheFallbackSetAnswersOnlyAboveACloudCostOf1000) {
    HintWorld world;
    // The two clouds sit on either side of the limit: 999 costs exactly 1000 and is still
    // accepted, while 1000 costs 1001 and hands over to the fallback.
    world.Row(1002, {{5, 999}, {6, 1000}});
    EntityController& at1000 = world.Target("Cost 1000", 5, {0, 0}, false);
    EntityController& at1001 = world.Target("Cost 1001", 6, {0, 0}, false);
    EntityController& spare = world.Target("Spare", 7, {5, 5});
    const std::vector<EntityController*> fallback{&spare};
    std::vector<ClientCloud*> path;
    EXPECT_EQ(Nearest({&at1000}, &path, &fallback), "Cost 1000");
    EXPECT_EQ(path.size(), 999u);
    EXPECT_EQ(Nearest({&at1001}, &path, &fallback), "Spare");
    EXPECT_TRUE(path.empty()) << "the path is recomputed for the fallback entity";
    EXPECT_EQ(Nearest({&at1001}, &path), "Cost 1001") << "without a fallback set the main result stays";
}

TEST(QuestGuidanceSearch, TheBestSceneIsTheCurrentOneElseTheLastAccessibleElseTheFirst) {
    HintWorld world;
    const std::shared_ptr<configs::SceneData> a = world.Location(7201, "A", true), b = world.Location(7202, "B", true);
    const std::shared_ptr<configs::SceneData> x = world.Location(7203, "X", false), y = world.Location(7204, "Y", false);
    const std::shared_ptr<configs::SceneData> here = world.entities.world.lagoon;
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<configs::SceneData>> scenes;
        std::shared_ptr<configs::SceneData> best;
    };
    // Order matters in these lists. Of a and b, both accessible, the later wins; of x and y,
    // neither accessible, the earlier. In {x, nullptr, here} the null entry is reached before the
    // current scene and becomes the answer itself.
    for (const Case& c : {Case{"two accessible", {a, b}, b}, Case{"two inaccessible", {x, y}, x}, Case{"mixed", {x, a, y}, a},
                          Case{"the current scene", {a, here, b}, here}, Case{"a none entry first", {x, nullptr, here}, nullptr},
                          Case{"empty", {}, nullptr}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuestGuidance::SelectBestScene(c.scenes), c.best);
    }
}

// A prerequisite that is never completed.
class PendingNode final : public configs::ExpeditionNode {
public:
    // Staying false keeps an obstacle with this prerequisite locked for the entire test.
    bool completed() const override { return false; }
};

TEST(QuestGuidanceSearch, ObstacleSearchesPreferUnlockedObstaclesAndSkipClearedOnes) {
    HintWorld world;
    auto rock = configs::testing::MakeItem<configs::ObstacleData>(7205, "rock");
    auto other = configs::testing::MakeItem<configs::ObstacleData>(7206, "bush");
    auto scene = configs::testing::MakeItem<configs::RegularSceneData>(7207, "Obstacles");
    // An obstacle's id is its index here, with slot 0 left null. Rocks are at 1, 2, 3 and 5 and
    // the bush is at 4; 1 and 3 get locked below and 5 is marked cleared, which leaves 2 as the
    // only free rock.
    scene->entities = {nullptr, rock, rock, rock, other, rock};
    for (std::int32_t locked : {1, 3}) {
        configs::SceneObstacleExtraData extra;
        extra.id = SceneId{locked};
        extra.prerequisite = std::make_shared<PendingNode>();
        scene->obstacleExtras.push_back(extra);
    }
    auto progress = std::make_shared<configs::SceneProgress>();
    progress->cleared.Set(SceneId{5}, true);
    const QuestGuidance::Obstacles wanted{rock};
    const auto ids = [](const std::vector<configs::SceneIdRef>& refs) {
        std::vector<std::int32_t> found;
        for (const configs::SceneIdRef& ref : refs) found.push_back(static_cast<std::int32_t>(ref.id));
        return found;
    };
    std::vector<configs::SceneIdRef> list;
    QuestGuidance::FindObstaclesOnScene(scene, progress.get(), wanted, list);
    EXPECT_EQ(ids(list), (std::vector<std::int32_t>{2})) << "locked, unlocked, locked: the unlocked one; the cleared one skipped";
    // Emptied by hand so that id 2 from the first search cannot show up in the second result.
    list.clear();
    // Replacing the rock at 2 removes the only unlocked match. Rocks 1 and 3 are then returned
    // although locked, while 5 stays out because it is cleared.
    scene->entities[2] = other;
    QuestGuidance::FindObstaclesOnScene(scene, progress.get(), wanted, list);
    EXPECT_EQ(ids(list), (std::vector<std::int32_t>{1, 3})) << "only locked ones: all of them";
}

}  // namespace
}  // namespace tamrows::client
