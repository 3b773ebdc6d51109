/*
 * Checks when the home scene's cleared objects are asked to come back, on a game clock that the
 * test sets by hand. RespawnHomeWorld builds a home scene with one cleared obstacle, starts the
 * respawn system and enters the scene, which makes the system compute its first wait. Tests then
 * move the clock, count the requests sent and either play them through the shared rules or refuse
 * them. The last respawn time kept in the scene progress is what the next due time is worked out
 * from.
 */
#include "client/world_objects/clearing/home_scene_objects_respawn_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "client/world/game_scene_home.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "shared/configs/catalog/world/clearables.h"

namespace tamrows::client::testing {
namespace {

using namespace std::chrono;

// Day d is 2026-03-10 (UTC); the time of `hours` past its midnight, `day` days on.
korv::Timestamp At(int day, int hours, int minutes = 0) {
    // `day` and `hours` are simply added up: At(2, 15) is 15:00 two days after day d. Everything
    // is in UTC, so the machine's time zone cannot move the midnights the tests rely on.
    return korv::Timestamp::FromDateTime(sys_days{year{2026} / 3 / 10} + days{day} + std::chrono::hours{hours} + std::chrono::minutes{minutes});
}

// An obstacle of the home scene that counts its comebacks.
class CountingObstacle final : public ObstacleBehaviour {
public:
    int respawns = 0;
    void OnRespawned() override {
        ++respawns;
        // The base method still runs, so counting does not replace the real refresh.
        ObstacleBehaviour::OnRespawned();
    }
};

// The obstacle world with a home scene on a game clock the test moves: one cleared obstacle
// (id 9) in it, respawn groups of the test's periods holding it, a fresh respawn system, and
// requests played by the shared rules.
class RespawnHomeWorld : public ObstacleWorld {
public:
    // `start` is the clock when the scene opens and `last` is the previous respawn. Each period
    // makes one group, and all groups hold the same obstacle 9.
    explicit RespawnHomeWorld(korv::Timestamp start, korv::Timestamp last, std::vector<korv::Duration> periods,
                              std::vector<korv::Duration> offsets = {}) {
        // Comes first, because entering the scene at the end of the constructor compares the clock
        // with the due times.
        SetNow(start);
        const std::shared_ptr<configs::HomeSceneData>& homeData = entities.world.home;
        homeData->objectsRespawn = std::make_shared<configs::HomeSceneObjectsRespawn>();
        for (std::size_t i = 0; i < periods.size(); ++i) {
            configs::RespawnGroup group;
            group.period = periods[i];
            // The offset list may be shorter than the periods; groups beyond its end get no
            // offset.
            group.offset = i < offsets.size() ? offsets[i] : korv::Duration::Zero;
            group.objects = {configs::SceneIdRef(homeData, 9)};
            homeData->objectsRespawn->groups.push_back(group);
        }
        homeProgress = std::make_shared<configs::SceneProgress>();
        homeProgress->config = homeData;
        homeProgress->lastRespawn = last;
        homeProgress->cleared.Set(SceneId{9}, true);
        scenes.scenes.Set(homeData, homeProgress);

        engine::core::ObjectTable& table = entities.world.table();
        engine::core::SceneObject& root = table.Create("Home");
        home = &root.Add<GameSceneHome>();
        home->attachedSceneData = SceneDataRef(std::shared_ptr<configs::SceneData>(homeData));
        engine::core::SceneObject& object = table.Create("Stump", &root);
        // Kept inactive until the id is set and the entity is attached to the home, so that it
        // does not become active half set up.
        object.SetActive(false);
        EntityController& entity = object.Add<EntityController>();
        entity.id = SceneId{9};
        stump = &object.Add<CountingObstacle>();
        home->AttachEntity(&entity);
        object.SetActive(true);

        // Requests stay pending until the test plays or answers them, which lets it look at the
        // state between sending and the effect.
        sender->runLocally = false;
        HomeSceneObjectsRespawnSystem::CreateSystem();
        system = HomeSceneObjectsRespawnSystem::Instance();
        system->Init();
        // Init has to come before this, since entering the scene is what the system reacts to.
        Enter(*home);
    }
    ~RespawnHomeWorld() {
        // Runs while the clock, the progress and the scene still exist; members are destroyed
        // after this body.
        system->Dispose();
        // The groups name the home config, which holds them.
        entities.world.home->objectsRespawn = nullptr;
    }
    // The scene becomes the world's current one and the system hears of it, as after a load.
    void Enter(GameScene& shown) {
        ShowScene(shown);
        system->WorldSceneChanged(&shown);
        Frames(2);
    }
    void SetNow(korv::Timestamp t) { clock.Set(t.value); }
    // Changing the clock does not run anything by itself. The frames give the system the chance to
    // notice that its wait is over.
    void MoveTo(korv::Timestamp t) {
        SetNow(t);
        Frames(3);
    }
    // Counts all requests sent so far, including answered ones, so the tests expect the number to
    // grow from 1 to 2 and not to start again.
    std::vector<modules::Scenes::RespawnHomeSceneObjects*> Respawns() const { return Sent<modules::Scenes::RespawnHomeSceneObjects>(); }
    // Plays every pending request through the shared rules.
    void PlayAll() {
        while (!sender->pending.empty()) PlayNext();
        Frames(3);
    }

    TestGameClock clock{profile, 0};
    std::shared_ptr<configs::SceneProgress> homeProgress;
    GameSceneHome* home = nullptr;
    CountingObstacle* stump = nullptr;
    HomeSceneObjectsRespawnSystem* system = nullptr;
};

TEST(HomeSceneObjectsRespawnSystem, ADailyGroupIsDueAtTheNextMidnightAndALateClientRespawnsAtOnceThenWaitsForTheNext) {
    {
        SCOPED_TRACE("last respawn at 10:00 of day d");
        // Last respawn 10:00, opened 11:00: no midnight lies between them, so nothing is due yet.
        RespawnHomeWorld w(At(0, 11), At(0, 10), {korv::Duration::DAY});
        EXPECT_TRUE(w.Respawns().empty());
        w.MoveTo(At(0, 23, 59));
        EXPECT_TRUE(w.Respawns().empty());
        w.MoveTo(At(1, 0));
        EXPECT_EQ(w.Respawns().size(), 1u) << "due at 00:00 of day d + 1";
    }
    {
        SCOPED_TRACE("opened at 15:00 of day d + 2");
        // Two midnights have passed since the last respawn, yet a single request makes up for
        // both.
        RespawnHomeWorld w(At(2, 15), At(0, 10), {korv::Duration::DAY});
        ASSERT_EQ(w.Respawns().size(), 1u) << "respawns at once";
        w.PlayAll();
        // The time of the respawn is stored, not the missed midnight, so the next start after it
        // is 00:00 of day d + 3.
        EXPECT_EQ(w.homeProgress->lastRespawn, At(2, 15));
        EXPECT_EQ(w.stump->respawns, 1) << "the obstacle that came back is refreshed, its clear clip rewound";
        EXPECT_FALSE(w.homeProgress->cleared[SceneId{9}]);
        w.MoveTo(At(2, 23, 59));
        EXPECT_EQ(w.Respawns().size(), 1u);
        w.MoveTo(At(3, 0));
        EXPECT_EQ(w.Respawns().size(), 2u) << "then waits until 00:00 of day d + 3";
    }
}

TEST(HomeSceneObjectsRespawnSystem, WithTwoGroupsTheWaitEndsAtTheEarlierOfTheirNextPeriodStarts) {
    // A daily group and one of 8 hours starting at 06:00, 14:00 and 22:00 (offset 2 hours).
    RespawnHomeWorld w(At(0, 11), At(0, 10), {korv::Duration::DAY, korv::Duration::Hours(8)}, {korv::Duration::Zero, korv::Duration::Hours(2)});
    w.MoveTo(At(0, 13, 59));
    EXPECT_TRUE(w.Respawns().empty());
    // The offset moves the starts earlier: 14:00 plus 2 hours is 16:00, a multiple of 8 hours. If
    // it moved them later, they would fall at 10:00 and 18:00 and nothing would be sent here. The
    // daily group alone would wait until midnight.
    w.MoveTo(At(0, 14));
    EXPECT_EQ(w.Respawns().size(), 1u);
}

TEST(HomeSceneObjectsRespawnSystem, LeavingTheHomeSceneCancelsTheWaitAndReturningRecomputesIt) {
    RespawnHomeWorld w(At(0, 11), At(0, 10), {korv::Duration::DAY});
    // A token that is not empty stands for a wait in progress.
    EXPECT_FALSE(w.system->token().empty());
    w.Enter(*w.scene);
    EXPECT_TRUE(w.system->token().empty());
    // The due midnight passes while another scene is shown. The last respawn stays at 10:00 of day
    // d, so the group is overdue on return.
    w.MoveTo(At(1, 1));
    EXPECT_TRUE(w.Respawns().empty()) << "nothing respawns away from home";
    w.Enter(*w.home);
    EXPECT_EQ(w.Respawns().size(), 1u) << "the group became due meanwhile";
}

TEST(HomeSceneObjectsRespawnSystem, GroupsWithoutAPeriodAreSkippedAndAFailedRespawnOnlyEndsThatStep) {
    {
        SCOPED_TRACE("a period of 0");
        RespawnHomeWorld w(At(0, 11), At(0, 10), {korv::Duration::Zero});
        EXPECT_TRUE(w.Respawns().empty()) << "it would be due on every pass";
        // With no usable group there is nothing to wait for, so no wait is started.
        EXPECT_TRUE(w.system->token().empty());
    }
    {
        SCOPED_TRACE("a refused request");
        RespawnHomeWorld w(At(2, 15), At(0, 10), {korv::Duration::DAY});
        ASSERT_EQ(w.Respawns().size(), 1u);
        // The argument makes the answer a refusal. The obstacle is then not refreshed, but the
        // system must go on to its next wait.
        w.AnswerNext(true);
        w.Frames(3);
        EXPECT_EQ(w.stump->respawns, 0);
        EXPECT_FALSE(w.system->token().empty()) << "the next period start tries again";
    }
    {
        SCOPED_TRACE("an object that came back without an entity here");
        RespawnHomeWorld w(At(0, 11), At(0, 10), {korv::Duration::DAY});
        configs::RespawnGroup ghost;
        ghost.objects = {configs::SceneIdRef(w.entities.world.home, 11)};
        ghost.offset = korv::Duration::Zero;
        // Joins after the scene was entered, so the pending wait comes from the daily group. Id 11
        // is marked cleared in the progress but no entity with that id is attached to the home.
        w.entities.world.home->objectsRespawn->groups.push_back(ghost);
        w.homeProgress->cleared.Set(SceneId{11}, true);
        w.MoveTo(At(1, 0));
        w.PlayAll();
        EXPECT_FALSE(w.homeProgress->cleared[SceneId{11}]) << "the server brought both back";
        EXPECT_EQ(w.stump->respawns, 1) << "the one without an entity is skipped, the other refreshed";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
