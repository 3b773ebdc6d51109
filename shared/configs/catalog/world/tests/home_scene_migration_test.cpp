// The one-time move of a player's home to the normal home's new layout.

#include "shared/configs/catalog/world/home_scene_migration.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/tests/support/world_rules.h"
#include "shared/configs/live/expeditions/event_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::configs::testing {
namespace {

// A player of home version 1 on a normal home of version 2. On the map: a charged decor (10), a
// plain decor (11), a building listed for a new place (12), a building not listed (13), the fox
// decor with 4 charges (14) and an object of a config no longer loaded (15); 3 positions of a
// tileable that the default rewards also give 2 of. Two of the old home's three expansion
// blockers are cleared.
class HomeSceneMigrationTest : public ::testing::Test {
protected:
    // Builds the configs, loads them, and then writes the player's state, which refers to the
    // loaded configs by pointer and by id.
    HomeSceneMigrationTest() {
        charged = MakeItem<PlayerNonPersistentEntityData>(201, "charged");
        plain = MakeItem<PlayerNonPersistentEntityData>(202, "plain");
        building = MakeItem<PlayerEntityData>(203, "building");
        auto foxDecor = MakeItem<PlayerNonPersistentEntityData>(204, "fox");
        tileable = MakeItem<TileableData>(301, "path");
        normal = MakeItem<HomeSceneData>(40, "normal");
        normal->homeSceneVersion = 2;
        normal->isDefault = true;
        auto oldHome = MakeItem<HomeSceneData>(41, "old");
        oldHome->expansionBlockers.resize(3);
        // The blockers get the scene ids 20, 21 and 22. The old home's progress below clears 20
        // and 22, which makes the count of two that selects the compensation.
        for (std::int32_t i = 0; i < 3; ++i) oldHome->expansionBlockers[static_cast<std::size_t>(i)].id = static_cast<SceneId>(20 + i);

        done = MakeNode<ENodeAcquireItemFromSource>(1);
        open = MakeNode<ENodeAcquireItemFromSource>(2);
        fromEmpty = MakeNode<ENodeAcquireItemFromSource>(3);
        fromOpen = MakeNode<ENodeAcquireItemFromSource>(4);
        fromDone = MakeNode<ENodeAcquireItemFromSource>(5);
        // The source expedition is started further down with one of its two nodes completed, so
        // the migration meets both a finished and an unfinished node to carry over.
        source = MakeExpedition(70, {done, open});
        target = MakeExpedition(71, {fromEmpty, fromOpen, fromDone});
        // A version of its own lets the test see that the new progress takes it from the target
        // expedition.
        target->majorVersion = 6;
        finished = MakeExpedition(72, {});
        deleted = MakeExpedition(73, {});

        migration = MakeItem<HomeSceneMigration>(1, "migration");
        // The tileable here and the 3 positions on the map are the same item, so the mail must
        // show one stack of 5 rather than two stacks.
        migration->defaultRewards = {ItemStack::Money(100), ItemStack::Special(tileable.get(), 2)};
        // The first entry gives object 12 the position 7, 8 and the rotation 3. The second names
        // an object that is not on the map and must have no effect.
        migration->buildingPositions = {{static_cast<SceneId>(12), 7, 8, 3}, {static_cast<SceneId>(99), 1, 1, 1}};
        // These ids differ from the ones already cleared in the normal home, 1 and 3, so the test
        // can tell replacing the cleared set from adding to it.
        migration->clearObstacles = {static_cast<SceneId>(2), static_cast<SceneId>(5)};
        migration->foxDecorItemId = 204;
        migration->oldHomeScene = oldHome;
        // Each entry pairs a number of cleared blockers with its whole compensation. Two cleared
        // blockers give 9 cash, not the sum 5 + 9 of the first two entries.
        migration->oldExpansionBlockersCompensation = {{1, ItemStack::Cash(5)}, {2, ItemStack::Cash(9)}, {3, ItemStack::Cash(20)}};
        // Pairs a source node with the node to complete in the target. An entry without a source
        // counts as done, so fromEmpty ends completed, fromOpen stays open like its source, and
        // fromDone is completed.
        migration->expeditionMigration = {{nullptr, fromEmpty}, {open, fromOpen}, {done, fromDone}};
        migration->fullyCompleteExpeditions = {finished};
        // This expedition already has a completion time when the migration starts, so deleting has
        // to remove that record as well.
        migration->deleteExpeditions = {deleted};
        world.Load({migration, charged, plain, building, foxDecor, tileable, normal, oldHome, source, target, finished, deleted});

        // One below the normal home's version 2, which is what makes the migration due.
        world.profile->GetModule<ProfileExtra>(false).homeVersion = 1;
        PlayerMapStandIn& map = world.playerMap();
        // Pairs of object id and config id. Buildings 12 and 13 share a config, so just the id
        // tells the listed one from the other. No config has the id 999.
        for (const auto& [id, type] : std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 201}, {11, 202}, {12, 203}, {13, 203}, {14, 204}, {15, 999}}) {
            map.Place(id, static_cast<korv::ItemId>(type));
        }
        // Objects are indexed in the order they were placed: 0 is the charged decor with id 10,
        // and 4 is the fox decor with id 14. Having an extra is what separates the charged decor
        // from the plain one, since both configs are of the same type. The first extra keeps its
        // charges as constructed.
        map.objects[0].second.extra = std::make_shared<PlayerMapObjectExtra>();
        map.objects[4].second.extra = std::make_shared<PlayerMapObjectExtra>();
        map.objects[4].second.extra->charges = 4;
        map.tileables = {{tileable, 3}};

        SceneProgress& old = world.scenes().progress[oldHome->itemId];
        old.config = oldHome;
        old.cleared.Set(static_cast<SceneId>(20), true);
        old.cleared.Set(static_cast<SceneId>(22), true);
        // The normal home already has progress of its own, with obstacles 1 and 3 cleared, so the
        // migration has something to overwrite.
        SceneProgress& home = world.scenes().progress[normal->itemId];
        home.config = normal;
        home.cleared.Set(static_cast<SceneId>(1), true);
        home.cleared.Set(static_cast<SceneId>(3), true);

        // Start returns the progress, so the completed bit can be set on it at once.
        world.expeditions().Start(*source).completed.Set(done->fileId, true);
        world.expeditions().Start(*finished);
        world.expeditions().SetExpeditionCompleted(*deleted, korv::Timestamp(5));
    }

    std::int32_t HomeVersion() { return world.profile->GetModule<ProfileExtra>(true).homeVersion; }

    WorldRules world;
    std::shared_ptr<PlayerNonPersistentEntityData> charged, plain;
    std::shared_ptr<PlayerEntityData> building;
    std::shared_ptr<TileableData> tileable;
    std::shared_ptr<HomeSceneData> normal;
    std::shared_ptr<ENodeAcquireItemFromSource> done, open, fromEmpty, fromOpen, fromDone;
    std::shared_ptr<ExpeditionData> source, target, finished, deleted;
    std::shared_ptr<HomeSceneMigration> migration;
};

TEST_F(HomeSceneMigrationTest, TheMigrationMovesTheHomeToTheNewLayoutAndMailsTheCompensation) {
    migration->CheckPossibleMigration();

    EXPECT_EQ(HomeVersion(), 2);
    EXPECT_EQ(world.scenes().current, normal);

    PlayerMapStandIn& map = world.playerMap();
    // Just the two buildings are left of six objects. The decors go elsewhere, and the object
    // without a loaded config is gone from the map.
    ASSERT_EQ(map.objects.size(), 2u);
    EXPECT_EQ(map.objects[0].first, static_cast<SceneId>(12));
    EXPECT_EQ(std::tie(map.objects[0].second.x, map.objects[0].second.y, map.objects[0].second.r), std::make_tuple(7, 8, 3));
    // Building 13 has no entry in buildingPositions and keeps its id, but it loses nothing else:
    // it stays on the map at x 0.
    EXPECT_EQ(map.objects[1].first, static_cast<SceneId>(13));
    EXPECT_EQ(map.objects[1].second.x, 0);
    // The charged decor waits among the pending objects because its charges must travel with it;
    // an inventory count could not hold them. The plain decor has none and becomes an inventory
    // item.
    ASSERT_EQ(map.pending.size(), 1u);
    EXPECT_EQ(map.pending[0].obj, charged);
    EXPECT_EQ(map.pending[0].charges, -1);
    // Adding 0 changes nothing and returns the amount held, so RawAdd serves as a read here.
    EXPECT_EQ(world.inventory().RawAdd(plain, 0), 1);
    EXPECT_EQ(world.inventory().RawAdd(charged, 0), 0);
    // The fox decor is neither pending nor on the map; its 4 charges move to the map's fox.
    EXPECT_EQ(map.mapFox.charges, 4);
    EXPECT_TRUE(map.tileables.empty());

    const SceneProgress& home = world.scenes().progress.at(normal->itemId);
    // Exactly 2 and 5 are cleared, so the earlier 1 and 3 must have been dropped.
    for (std::int32_t id = 0; id < 8; ++id) EXPECT_EQ(home.cleared[static_cast<SceneId>(id)], id == 2 || id == 5) << id;

    ExpeditionStandIn& expeditions = world.expeditions();
    ASSERT_NE(expeditions.GetExpeditionProgress(*target), nullptr);
    const ExpeditionProgress& migrated = *expeditions.GetExpeditionProgress(*target);
    EXPECT_EQ(migrated.majorVersion, 6);
    EXPECT_TRUE(migrated.completed[fromEmpty->fileId]);
    EXPECT_FALSE(migrated.completed[fromOpen->fileId]);
    EXPECT_TRUE(migrated.completed[fromDone->fileId]);
    // An expedition to be fully completed stops running and gets the current time as its
    // completion time. A deleted one keeps neither.
    EXPECT_EQ(expeditions.GetExpeditionProgress(*finished), nullptr);
    EXPECT_EQ(expeditions.completedAt.at(finished.get()), world.now());
    EXPECT_FALSE(expeditions.completedAt.contains(deleted.get()));

    // Money, the tileable merged from the default rewards and the map (2 + 3), and the entry for
    // two cleared blockers.
    const std::vector<ItemStack> expected = {ItemStack::Money(100), ItemStack::Special(tileable.get(), 5), ItemStack::Cash(9)};
    // The order counts as well: default rewards first, with the map's tileables merged into them,
    // then the blocker compensation. The same stacks are compared twice, once as given to the
    // player and once as listed in the mail.
    ASSERT_EQ(world.awards().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(world.awards()[i].stack.EqualWithAmount(expected[i])) << i;
        EXPECT_EQ(world.awards()[i].source, "Migration");
        EXPECT_EQ(world.awards()[i].id, korv::ItemId::None);
    }
    ASSERT_EQ(world.mailbox().generated.size(), 1u);
    const auto& [id, message] = world.mailbox().generated[0];
    EXPECT_EQ(id.size(), 24u);
    const auto* mail = dynamic_cast<const MigrationCompleteMail*>(message.get());
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->type(), "MigrationCompleteMail");
    EXPECT_EQ(mail->migrationTime, world.now());
    ASSERT_EQ(mail->awards.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(mail->awards[i].EqualWithAmount(expected[i])) << i;
}

TEST_F(HomeSceneMigrationTest, NoMigrationAtTheNormalHomesVersionOrInsideTheExperience) {
    struct Case {
        std::int32_t homeVersion;
        bool npeActive;
    };
    // Version 2 equals the normal home's and 3 is above it, so neither is due. Version 1 would be
    // due, but the active experience holds it back. The rows can share one fixture because none of
    // them may change the map, the awards or the mailbox.
    for (const Case& row : {Case{2, false}, Case{3, false}, Case{1, true}}) {
        SCOPED_TRACE(row.homeVersion);
        world.profile->GetModule<ProfileExtra>(false).homeVersion = row.homeVersion;
        world.scenes().active = row.npeActive;
        migration->CheckPossibleMigration();
        EXPECT_EQ(HomeVersion(), row.homeVersion);
        EXPECT_EQ(world.playerMap().objects.size(), 6u);
        EXPECT_TRUE(world.awards().empty());
        EXPECT_TRUE(world.mailbox().generated.empty());
    }
}

TEST_F(HomeSceneMigrationTest, WithoutProgressOfTheOldHomeNoExpansionCompensationIsAdded) {
    // Removes the player's progress in the old home while its config stays loaded. With no cleared
    // blockers to count, the 9 cash is missing and the two merged default rewards remain.
    world.scenes().progress.erase(migration->oldHomeScene->itemId);
    migration->CheckPossibleMigration();
    ASSERT_EQ(world.mailbox().generated.size(), 1u);
    // A cast to a reference throws when the message is of another type, so a wrong mail fails the
    // test here.
    const auto& awards = dynamic_cast<const MigrationCompleteMail&>(*world.mailbox().generated[0].second).awards;
    ASSERT_EQ(awards.size(), 2u);
    EXPECT_TRUE(awards[1].EqualWithAmount(ItemStack::Special(tileable.get(), 5)));
}

TEST_F(HomeSceneMigrationTest, TheNewPlayerConversionMigratesAfterLeavingTheExperience) {
    auto global = MakeItem<NewPlayerExperienceGlobalConfig>(2, "global");
    // While the experience is active CheckPossibleMigration does nothing, so the conversion must
    // leave the experience before it asks for the migration. The other order would keep version 1
    // and send no mail.
    world.scenes().active = true;
    global->PerformUserConversion(world.scenes());
    EXPECT_EQ(HomeVersion(), 2);
    EXPECT_EQ(world.mailbox().generated.size(), 1u);
    EXPECT_FALSE(world.scenes().active);
}

}  // namespace
}  // namespace tamrows::configs::testing
