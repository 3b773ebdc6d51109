/*
 * Exercises the avatar in a small test world: taps that become walks, the Scenes.Move requests
 * that store the reached cell, jobs from the obstacle queue, spawning, and the build of the body.
 * All tests but the last start from an AvatarWorld, act on it, and advance frames before they read
 * positions, recorded requests or floated texts, since walks and actions progress frame by frame.
 * The two tables of tap cases make a new world for each row, so nothing recorded in one row
 * reaches the next. The last test needs no world and calls the static animation helper directly.
 */
#include "client/characters/avatar/player_avatar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/avatar/tests/support/avatar_world.h"
#include "client/characters_base/motion/character_animation.h"
#include "engine/core/object_table.h"
#include "client/kernel/routine_coroutine.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/render/mesh.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Vector3;

// A routine that waits the given seconds, standing for an action started from outside.
std::shared_ptr<IRoutine> Busy(float seconds) {
    return RoutineCoroutine::Share([](float s) -> RoutineCoroutine { co_yield WaitSeconds{s}; }(seconds));
}

// The qualified call takes EntityBehaviour's controller, whatever PlayerAvatar itself declares
// under that name.
Vector3 PositionOf(PlayerAvatar& avatar) { return avatar.EntityBehaviour::controller()->position(); }

// The instance is dereferenced without a check, so the queue system must exist before this is
// called; the tests create their AvatarWorld first.
ObstacleQueueSystem& Queue() { return *ObstacleQueueSystem::Instance(); }

TEST(PlayerAvatar, TapWalksOverLocalPlayStoreOnlyANewCellAndAFailedMoveChangesNothing) {
    AvatarWorld w;
    PlayerAvatar& avatar = w.Spawn();
    // The 60 gives the walk time to arrive; tests that need the avatar still on its way pass 2
    // instead.
    w.TapAt(w.Cell(2), 60);
    EXPECT_LT(engine::math::Distance(PositionOf(avatar), w.Cell(2)), 0.1f);
    ASSERT_EQ(w.Moves().size(), 1u);
    EXPECT_EQ(w.Moves()[0]->position, CloudId{2});
    EXPECT_EQ(w.Moves()[0]->scene, w.obstacles.entities.world.lagoon);
    w.obstacles.PlayNext();
    EXPECT_EQ(w.obstacles.record->avatarPos, CloudId{2}) << "the local server stored the cell";

    w.TapAt(w.Cell(1), 60);
    ASSERT_EQ(w.Moves().size(), 2u);
    // This time the request is answered with a failure: the avatar has walked to cell 1, but the
    // record still holds cell 2.
    w.obstacles.AnswerNext(true);
    w.obstacles.Frames(2);
    EXPECT_TRUE(w.obstacles.entities.world.Logged("[PlayerAvatar] Scenes.Move failed"));
    EXPECT_EQ(w.obstacles.record->avatarPos, CloudId{2}) << "a refused move changes nothing";

    // The target is compared with the stored cell, not with the one last requested. After the
    // refusal the record holds 2, so walking back to 2 needs no request and the count stays at 2;
    // a comparison with the refused cell 1 would send a third.
    w.TapAt(w.Cell(2), 60);
    EXPECT_LT(engine::math::Distance(PositionOf(avatar), w.Cell(2)), 0.1f) << "the avatar walked back";
    EXPECT_EQ(w.Moves().size(), 2u) << "A tap walk to a cell already stored sends no Scenes.Move.";
}

TEST(PlayerAvatar, AnInterruptedTapWalkSendsNothing) {
    AvatarWorld w;
    PlayerAvatar& avatar = w.Spawn();
    w.TapAt(w.Cell(2), 2);
    // The short action takes the avatar over while the walk is under way. Its true result shows
    // that it ran to its own end, and the 60 frames would have been enough for the walk to arrive
    // and send its move.
    korv::Task<bool> other = avatar.StartAction(Busy(0.2f));
    w.obstacles.Frames(60);
    EXPECT_TRUE(other.IsCompleted() && other.GetResult());
    EXPECT_TRUE(w.Moves().empty());
}

TEST(PlayerAvatar, TapsThatDoNotWalkAndWhatTheyFloat) {
    struct Case {
        const char* what;
        std::function<Vector3(AvatarWorld&)> point;
        bool blockWithObstacle;
        std::vector<std::string> floated;
    };
    const std::vector<std::string> cant{"Невозможно дойти"};
    // A refused tap is either silent or floats a text. A tap 0.3 from the avatar is inside the 0.5
    // limit and stays silent, as does a tap on an accessible cell that an obstacle blocks. A cell
    // that is not accessible, or a point in no cell, floats the text.
    const Case cases[] = {
        {"within 0.5 of the avatar", [](AvatarWorld& w) { return w.Cell(0) + Vector3{0.3f, 0, 0}; }, false, {}},
        {"a cell that is not accessible", [](AvatarWorld& w) { return w.Cell(9); }, false, cant},
        {"outside every cell", [](AvatarWorld& w) { return w.Cell(0) - Vector3{4, 0, 0}; }, false, cant},
        {"an accessible cell blocked by an obstacle", [](AvatarWorld& w) { return w.Cell(2); }, true, {}},
    };
    for (const Case& c : cases) {
        // The world is rebuilt for each row, so the floated texts and moves compared below belong
        // to this tap alone.
        AvatarWorld w;
        if (c.blockWithObstacle) w.obstacles.Obstacle("Rock", 1, 5, {}, w.Cell(2));
        PlayerAvatar& avatar = w.Spawn();
        const Vector3 start = PositionOf(avatar);
        w.TapAt(c.point(w), 60);
        // Compared exactly, without a tolerance: even a single step towards the point would fail.
        EXPECT_EQ(PositionOf(avatar), start) << c.what;
        EXPECT_TRUE(w.Moves().empty()) << c.what;
        EXPECT_EQ(w.FreeTexts(), c.floated) << c.what;
    }
}

TEST(PlayerAvatar, TheGroundTapDoesNotWalkDuringAJobATutorialOrADrag) {
    enum class Hold { Excavation, Tutorial, Drag };
    const struct {
        const char* what;
        Hold hold;
    } cases[] = {
        {"Tapping the ground while an excavation job runs does not move the avatar.", Hold::Excavation},
        {"Tapping the ground while a tutorial runs does not walk the avatar.", Hold::Tutorial},
        {"a drag takes the gesture away", Hold::Drag},
    };
    for (const auto& c : cases) {
        AvatarWorld w;
        w.obstacles.SetEnergy(10);
        auto& rock = w.obstacles.Obstacle("Rock", 1, 5, {}, w.Cell(1));
        PlayerAvatar& avatar = w.Spawn();
        // Stays empty except in the excavation case, and is read only there.
        korv::Task<ObstacleQueueOutcome> job;
        if (c.hold == Hold::Excavation) {
            // The tap comes while the avatar is on its way to the rock.
            job = Queue().PerformObstacleClearingAnimation(rock);
            w.obstacles.Frames(2);
            ASSERT_TRUE(Queue().IsCurrentlyExcavating(avatar)) << c.what;
        }
        if (c.hold == Hold::Tutorial) WorldServices::Current().tutorialActive = [] { return true; };
        const Vector3 start = PositionOf(avatar);
        if (c.hold == Hold::Drag) {
            WorldController& controller = *w.obstacles.entities.world.controller;
            // Pointer events carry screen positions, so the cell's world position is projected
            // first.
            const Vector3 screen = controller.WorldToScreen(w.Cell(2));
            engine::ui::PointerData pointer;
            // The flag stays set through the whole gesture, so it is the drag that keeps the
            // release from counting as a tap.
            pointer.eligibleForClick = true;
            pointer.position = {screen.x, screen.y};
            controller.OnPointerDown(pointer);
            w.obstacles.Frames(2);
            controller.OnBeginDrag(pointer);
            w.obstacles.Frames(2);
            controller.OnPointerUp(pointer);
            // As long as a tap walk is given elsewhere, so a walk started by the release would
            // show in the position.
            w.obstacles.Frames(60);
        } else {
            w.TapAt(w.Cell(2), 60);
        }
        // The job itself moves the avatar, so this case cannot compare with the start. The rock is
        // at cell 1 and the tap at cell 2: a distance above 1 from cell 2 shows that the tap did
        // not redirect the avatar.
        if (c.hold == Hold::Excavation) {
            ASSERT_TRUE(job.IsCompleted()) << c.what;
            EXPECT_EQ(job.GetResult().result, ObstacleQueueResult::ManualCleared) << "the job went on: " << c.what;
            EXPECT_GT(engine::math::Distance(PositionOf(avatar), w.Cell(2)), 1.0f) << "the avatar stands at the rock: " << c.what;
        } else {
            EXPECT_EQ(PositionOf(avatar), start) << c.what;
        }
        EXPECT_TRUE(w.Moves().empty()) << c.what;
    }
}

TEST(PlayerAvatar, TheSavedCellOfAWalkTargetIsItsOwnOpenedCellOrTheFirstOpenedNeighbour) {
    AvatarWorld w;
    w.Spawn();
    GameScene& scene = *w.obstacles.scene;
    // Cells 0 to 2 are opened; 4 to 6 beside them are accessible, the rest not. Cell 8 is made
    // accessible here although none of its neighbours (4 and 5) is opened.
    ClientCloud* lone = nullptr;
    (void)scene.PositionClear(w.Cell(8), nullptr, 0.5f, lone);
    // PositionClear was called for its last argument, which receives the cell at the point; its
    // result is not needed.
    ASSERT_NE(lone, nullptr);
    lone->accessible = true;
    // For cell 5 the neighbours are tried in the order 8, 9, 2, 1. Neither 8 nor 9 is opened, so 2
    // is taken, although 1 is opened too. Cell 8 was made accessible above, so its None comes from
    // the lack of an opened neighbour and not from the accessibility check that already refuses
    // cell 9.
    const struct {
        const char* what;
        Vector3 point;
        CloudId expected;
    } cases[] = {
        {"an opened cell", w.Cell(1), CloudId{1}},
        {"A walk target whose own cell is not opened stores the first opened neighbour (of 8, 9, 2, 1)", w.Cell(5), CloudId{2}},
        {"or nothing without one", w.Cell(8), CloudId::None},
        {"a cell that is not accessible", w.Cell(9), CloudId::None},
        {"a point outside every cell", w.Cell(0) - Vector3{4, 0, 0}, CloudId::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerAvatar::GetSaveAvatarPos(scene, PathDestination(c.point, 0, nullptr)), c.expected) << c.what;
    }
}

TEST(PlayerAvatar, WithTheNewPlayerExperienceTestNoAvatarSpawnsAndTheCameraStartsAtTheStoredCell) {
    AvatarWorld w;
    World& world = w.obstacles.entities.world;
    auto test = configs::testing::MakeItem<configs::ABTestNewPlayerExperienceNHLE>(0x7101, "npe");
    test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
    // A fixed group makes the outcome certain, with no draw between groups.
    test->selector.fixedGroup = 1;
    world.configs->Reload({world.home, world.lagoon, test});
    System<configs::ABTestsData>::CreateSystem();
    w.obstacles.scenes.npeActive = true;
    // Differs from the start cell 0, so a camera at cell 2 must have taken its place from the
    // record.
    w.obstacles.record->avatarPos = CloudId{2};
    // Without the active test an avatar would spawn and the checks below would look at the wrong
    // path.
    ASSERT_TRUE(configs::ABTestNewPlayerExperienceNHLE::IsActiveNpe());
    // Any size other than the 5 expected after the warp would do; the difference is what makes the
    // warp visible.
    world.controller->cameraController.SetSize(8);

    PlayerAvatar::SpawnAtScene(*w.obstacles.scene);
    w.obstacles.Frames(2);
    PlayerAvatar* found = nullptr;
    EXPECT_FALSE(PlayerAvatar::TryGetInstance(found));
    EXPECT_TRUE(w.obstacles.scene->Owner().FindAllInChildren<PlayerAvatar>(true).empty()) << "no avatar exists";
    // The camera was warped (the size of the warp replaced the one set before the spawn), to the
    // stored cell's world position (the test world's small move area clamps the focus itself).
    EXPECT_FLOAT_EQ(world.controller->cameraController.size(), 5);
    engine::math::Vector3 warped;
    // Starts at a value that is not the expected -1, so the check below proves that WarpCamera
    // wrote it.
    std::int32_t floor = -2;
    PlayerAvatar::WarpCamera(*w.obstacles.scene, warped, floor);
    EXPECT_LT(engine::math::Distance(warped, w.Cell(2)), 0.01f);
    EXPECT_EQ(floor, -1) << "the ground";
    // The index was created by this test, so it is disposed here and does not stay behind for
    // later tests.
    if (auto* index = configs::ABTestsData::Instance()) index->Dispose();
}

TEST(PlayerAvatar, TryGetInstanceRefusesADisabledOrDestroyedAvatar) {
    AvatarWorld w;
    PlayerAvatar* found = nullptr;
    EXPECT_FALSE(PlayerAvatar::TryGetInstance(found)) << "before the spawn";
    PlayerAvatar& avatar = w.Spawn();
    EXPECT_TRUE(PlayerAvatar::TryGetInstance(found));
    EXPECT_EQ(found, &avatar);
    EXPECT_TRUE(WorldServices::Current().avatarExists());
    avatar.SetEnabled(false);
    EXPECT_FALSE(PlayerAvatar::TryGetInstance(found));
    // `found` still held the avatar from the successful call, so null here means that a refusal
    // clears the output instead of leaving the old pointer.
    EXPECT_EQ(found, nullptr);
    // Enabled again first, so that the next refusal is due to the destruction and not to the
    // disabled state.
    avatar.SetEnabled(true);
    avatar.Owner().Table().Destroy(&avatar.Owner());
    w.obstacles.Frames(1);
    EXPECT_FALSE(PlayerAvatar::TryGetInstance(found));
    EXPECT_FALSE(WorldServices::Current().avatarExists());
}

TEST(PlayerAvatar, AFailingBuildLeavesTheShownBodyAsItWas) {
    AvatarWorld w;
    PlayerAvatar& avatar = w.Spawn();
    engine::render::SkinnedMeshDisplay& display = *avatar.generatedTarget.Get();
    // The display is given a look of its own, so that any part the failed build replaced would
    // show up as a different pointer.
    engine::render::Mesh shownMesh("shown");
    engine::render::Material shownMaterial;
    auto rig = std::make_shared<engine::render::Rig>();
    display.sharedMesh = &shownMesh;
    display.materials = {&shownMaterial};
    display.rig = rig;
    // No body builder asset is loaded: the builder fails.
    w.obstacles.entities.world.Run(avatar.BuildAvatar(w.roleplaying.character, true, nullptr));
    // This text comes from the handler for general failures; a missing graphics device is logged
    // with other words. Both handlers return before ApplyBuild, which is the step that would
    // change the display.
    EXPECT_TRUE(w.obstacles.entities.world.Logged("[PlayerAvatar] The avatar cannot be built"));
    EXPECT_EQ(display.sharedMesh, &shownMesh);
    ASSERT_EQ(display.materials.size(), 1u);
    EXPECT_EQ(display.materials[0], &shownMaterial);
    EXPECT_EQ(display.rig, rig);
    // ApplyBuild fills this list at its end, so it stays empty when the build stops earlier.
    EXPECT_TRUE(avatar.materials().empty());
    // The display holds plain pointers to the local mesh and material, which are destroyed before
    // the world is, so they are taken out first. The rig is shared and can stay.
    display.sharedMesh = nullptr;
    display.materials.clear();
}

TEST(PlayerAvatar, AWalkWhoseSceneGoesEndsWithoutTouchingTheAvatar) {
    AvatarWorld w;
    PlayerAvatar& avatar = w.Spawn();
    w.TapAt(w.Cell(2), 2);
    avatar.Owner().Table().Destroy(&avatar.Owner());
    // Long enough for the walk to have arrived and sent its move, had the avatar lived.
    w.obstacles.Frames(60);
    EXPECT_TRUE(w.Moves().empty());
    EXPECT_EQ(PlayerAvatar::Instance.Get(), nullptr);
}

TEST(PlayerAvatar, AnIdleAvatarTakesAJobBeforeAnIdleHelperAndReportsItsCell) {
    AvatarWorld w;
    w.obstacles.SetEnergy(10);
    TestExcavator helper(w.Helper(), 0);
    // The helper registers before the avatar is spawned, so the avatar does not get the job merely
    // by having come first.
    Queue().RegisterExcavator(helper);
    auto& rock = w.obstacles.Obstacle("Rock", 1, 5, {}, w.Cell(2));
    PlayerAvatar& avatar = w.Spawn();
    ASSERT_TRUE(avatar.IsIdle());
    const ObstacleQueueOutcome outcome = w.obstacles.entities.world.Run(Queue().PerformObstacleClearingAnimation(rock));
    EXPECT_EQ(outcome, (ObstacleQueueOutcome{ObstacleQueueResult::ManualCleared, CloudId{2}}));
    EXPECT_TRUE(helper.jobs.empty()) << "priority 1 over 0";
    // The tolerance is wider than for a tap walk, because the avatar works at the rock and need
    // not reach the middle of its cell.
    EXPECT_LT(engine::math::Distance(PositionOf(avatar), w.Cell(2)), 2.5f) << "the avatar ran to the rock";
    EXPECT_TRUE(w.Moves().empty()) << "the job hands its cell to the clear flow";
}

TEST(PlayerAvatar, ABusyAvatarIsNotOfferedAJob) {
    AvatarWorld w;
    TestExcavator helper(w.Helper(), 0);
    Queue().RegisterExcavator(helper);
    auto& rock = w.obstacles.Obstacle("Rock", 1, 5, {}, w.Cell(2));
    PlayerAvatar& avatar = w.Spawn();
    (void)avatar.StartAction(Busy(30));
    EXPECT_FALSE(avatar.IsIdle());
    auto job = Queue().PerformObstacleClearingAnimation(rock);
    w.obstacles.Frames(2);
    // The helper has the lower priority and still gets the job: a busy avatar is passed over, and
    // the job does not wait for it.
    EXPECT_EQ(helper.jobs.size(), 1u);
    EXPECT_FALSE(Queue().IsCurrentlyExcavating(avatar));
    // The job ends only when the helper reports its work done, so this must come before the
    // queue's task is run to its end.
    helper.Finish(0);
    EXPECT_EQ(w.obstacles.entities.world.Run(std::move(job)).result, ObstacleQueueResult::ManualCleared);
}

TEST(PlayerAvatar, CancellingTheJobDuringTheWalkEndsItAsCanceled) {
    AvatarWorld w;
    auto& rock = w.obstacles.Obstacle("Rock", 1, 5, {}, w.Cell(2));
    PlayerAvatar& avatar = w.Spawn();
    auto job = Queue().PerformObstacleClearingAnimation(rock);
    w.obstacles.Frames(3);
    // The cancellation must hit a job that the avatar has already taken, not one still waiting in
    // the queue.
    ASSERT_TRUE(Queue().IsCurrentlyExcavating(avatar));
    // Disposing the queue entry is the request to cancel; the waiting caller gets an ordinary
    // outcome with the result Canceled, not an exception.
    Queue().entries().front()->Dispose();
    EXPECT_EQ(w.obstacles.entities.world.Run(std::move(job)).result, ObstacleQueueResult::Canceled);
    w.obstacles.Frames(2);
    EXPECT_TRUE(avatar.IsIdle()) << "the avatar is back in its own loop";
    EXPECT_TRUE(Queue().entries().empty());
}

// The build's animation reset: a body type that has no idle clip or animation set (the sample's
// has neither before it is authored) leaves the template's, so the avatar keeps standing in its
// idle pose; what the body type or the caller gives wins.
TEST(PlayerAvatar, TheBuildKeepsTheTemplatesIdleClipAndProviderWhereTheBodyTypeHasNone) {
    const auto clip = [](const char* name) {
        auto made = std::make_shared<engine::anim::Clip>();
        made->name = name;
        return std::shared_ptr<const engine::anim::Clip>(made);
    };
    // The clips are compared by pointer, so three separate objects are enough to tell whose clip
    // was taken; the names are only labels.
    const auto templateIdle = clip("template idle"), bodyIdle = clip("body idle"), callerIdle = clip("caller idle");
    const auto templateProvider = std::make_shared<const AnimationProvider>();
    const auto bodyProvider = std::make_shared<const AnimationProvider>();
    struct Case {
        const char* name;
        bool bodyHasIdle;
        bool bodyHasProvider;
        bool callerIdleGiven;
        std::shared_ptr<const engine::anim::Clip> idle;
        std::shared_ptr<const AnimationProvider> provider;
    };
    // Clip and provider are chosen separately. In the last row the caller's clip wins over the
    // body type's, while the provider stays the template's because the body type has none.
    const Case cases[] = {
        {"a body type with neither", false, false, false, templateIdle, templateProvider},
        {"a body type with both", true, true, false, bodyIdle, bodyProvider},
        {"the caller's idle clip", true, false, true, callerIdle, templateProvider},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::core::ObjectTable table;
        CharacterAnimation& animation = table.Create("Avatar").Add<CharacterAnimation>();
        animation.idle = templateIdle;
        animation.provider = templateProvider;
        BodyType body;
        if (c.bodyHasIdle) body.idle = bodyIdle;
        if (c.bodyHasProvider) body.animations = bodyProvider;
        // Called directly, without a build. ApplyBuild makes the same call only when animations
        // are to be reset, and keeps the component disabled while its clip and provider change.
        PlayerAvatar::TakeBodyAnimations(animation, body, c.callerIdleGiven ? callerIdle : nullptr);
        EXPECT_EQ(animation.idle, c.idle);
        EXPECT_EQ(animation.provider, c.provider);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
