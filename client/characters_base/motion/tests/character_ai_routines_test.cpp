/*
 * Runs the movement routines on characters in a NavigationWorld and checks where they end, how
 * they fade, how fast they go and what they report. RunAction wraps a routine in Check and answers
 * a task; FramesUntil then advances frames until a predicate holds or a frame limit is reached, so
 * a stuck routine fails a check instead of hanging the run. Tests that look only at the first
 * frames of a move drop the task and count frames. Tests about clips or entry speeds add
 * CharacterAnimations; without them a walk goes at 2 units a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/motion/character_animation.h"
#include "client/characters_base/motion/tests/support/character_world.h"
#include "client/characters_base/navigation/tests/support/navigation_world.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/entity/entity_controller.h"
#include "engine/nav/nav.h"
#include "engine/render/display.h"

namespace tamrows::client {
namespace {

using configs::CharacterAnimationType;
using engine::math::Vector3;
using testing::CharacterAnimations;
using testing::LogBehaviour;
using testing::NavigationWorld;

constexpr CharacterAnimationType kWalk = CharacterAnimationType::Walk;

// Runs `routine` as the character's action, wrapped in Check.
korv::Task<bool> RunAction(EntityController& character, std::shared_ptr<IRoutine> routine) {
    // Check fills `task` through a reference while the wrapper is built, before the action starts,
    // so the task returned is the one the wrapper completes.
    korv::Task<bool> task;
    character.StartActionRaw(CharacterAiRoutines::Check(std::move(routine), task), false);
    return task;
}

float Alpha(EntityController& character) { return character.rendererGroup()->alpha(); }

// The destination lies on the upper plane, so the character fades out, is placed there and fades
// in again instead of walking.
TEST(CharacterAiRoutinesTest, AnotherFloorIsReachedByAFadeOfAThirdOfASecondEachWay) {
    NavigationWorld world;
    EntityController& character = world.Character("Walker", {0, 0, 0});
    const PathDestination destination(NavigationWorld::kUpperCentre, 0.5f, world.upper);
    const korv::Task<bool> task = RunAction(character, CharacterAiRoutines::PathFindMove(character, destination, 100, kWalk, 0));
    std::vector<float> alphas;
    // The predicate doubles as the recorder: each time it is asked it notes the alpha, including
    // the last time, when it ends the run.
    world.FramesUntil([&] {
        alphas.push_back(Alpha(character));
        return task.IsCompleted();
    }, 200);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.GetResult());
    // min_element answers the first of equal values, so frames held at 0 are counted to the
    // fade-in. That is why `in` has a slightly wider upper bound than `out`.
    const auto lowest = std::min_element(alphas.begin(), alphas.end());
    EXPECT_EQ(*lowest, 0.0f);
    const auto out = lowest - alphas.begin();
    const auto in = alphas.end() - lowest;
    // A third of a second is 20 frames at 60 a second; the bounds leave room for the frames at
    // either edge.
    EXPECT_GE(out, 19);
    EXPECT_LE(out, 22);
    EXPECT_GE(in, 19);
    EXPECT_LE(in, 23);
    EXPECT_EQ(Alpha(character), 1.0f);
    EXPECT_EQ(character.plane(), &world.upper->Owner());
    EXPECT_LT(engine::math::Distance(character.position(), NavigationWorld::kUpperCentre), 1.0f);
}

// The spot is 0.1 away in x and in z, about 0.14 units in all, near enough to be taken without
// hiding the character.
TEST(CharacterAiRoutinesTest, TeleportOntoTheSpotDoesNotFade) {
    NavigationWorld world;
    EntityController& character = world.Character("Walker", {1, 0, 1});
    const korv::Task<bool> task = RunAction(character, CharacterAiRoutines::Teleport(character, {1.1f, 0, 1.1f}, 180, nullptr, 0));
    float lowest = 1;
    const int frames = world.FramesUntil([&] {
        // The lowest alpha of all the frames is kept, so even one dimmed frame fails the test.
        lowest = std::min(lowest, Alpha(character));
        return task.IsCompleted();
    }, 60);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_LE(frames, 3);
    EXPECT_EQ(lowest, 1.0f);
    EXPECT_EQ(character.position(), (Vector3{1.1f, 0, 1.1f}));
}

TEST(CharacterAiRoutinesTest, InSkipModeAMoveIsAPlacementFadedInFromTransparent) {
    NavigationWorld world;
    EntityController& character = world.Character("Walker", {0, 0, 0});
    character.setBehaviourSkipMode(true);
    const korv::Task<bool> task =
        RunAction(character, CharacterAiRoutines::PathFindMove(character, PathDestination({5, 0, 5}, 0, nullptr), 100, kWalk, 0));
    // One frame tells a placement from a walk: the spot is about 7 units away, which would take
    // some 3.5 s at 2 units a second.
    world.entities.world.Frames(1);
    EXPECT_EQ(character.position(), (Vector3{5, 0, 5}));
    EXPECT_LT(Alpha(character), 0.2f);
    // The move uses up the skip mode, so a later move is an ordinary one again.
    EXPECT_FALSE(character.behaviourSkipMode());
    world.FramesUntil([&] { return task.IsCompleted(); }, 60);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(Alpha(character), 1.0f);
}

// The predicted position has to be at the end of the move after one frame, while the character is
// still near its start. The same check runs over four kinds of move, each in a world of its own.
TEST(CharacterAiRoutinesTest, EveryMoveSetsThePredictedPositionAtItsStart) {
    struct Case {
        std::string name;
        std::function<std::shared_ptr<IRoutine>(EntityController&)> move;
        Vector3 end;
    };
    const std::vector<Case> cases = {
        {"teleport", [](EntityController& c) { return CharacterAiRoutines::Teleport(c, {5, 0, 5}, 0, nullptr, 0); }, {5, 0, 5}},
        {"straight", [](EntityController& c) { return CharacterAiRoutines::StraightMovement(c, {-5, 0, 5}, {-5, 0, 6}, kWalk); },
         {-5, 0, 5}},
        {"jump", [](EntityController& c) { return CharacterAiRoutines::JumpMovement(c, {4, 0, -4}, nullptr, 0, 1); }, {4, 0, -4}},
        {"path-find walk",
         [](EntityController& c) {
             return CharacterAiRoutines::PathFindMove(c, PathDestination({-6, 0, -6}, 0, nullptr), 100, kWalk, 0);
         },
         {-6, 0, -6}},
    };
    for (const Case& c : cases) {
        NavigationWorld world;
        EntityController& character = world.Character("Walker", {0, 0, 0});
        (void)RunAction(character, c.move(character));
        world.entities.world.Frames(1);
        EXPECT_LT(engine::math::Distance(character.predictedPosition(), c.end), 0.25f) << c.name;
        // The nearest of the ends, {4, 0, -4}, is about 5.7 units from the start, so a character
        // more than 1 unit short of it shows that the prediction ran ahead of the movement.
        EXPECT_GT(engine::math::Distance(character.position(), c.end), 1.0f) << c.name << ": not there yet";
    }
}

// The face point lies straight along -z from the end point, at heading 180, while the character
// starts at heading 0. The walk of 1 unit takes about half a second, too short to finish the turn,
// so the routine has to keep running on the spot.
TEST(CharacterAiRoutinesTest, RawMovementEndsOnceItAlsoFacesTheFacePoint) {
    NavigationWorld world;
    EntityController& character = world.Character("Walker", {0, 0, 0});
    character.setRotation(0);
    const Vector3 end{1, 0, 0};
    const korv::Task<bool> task = RunAction(
        character, CharacterAiRoutines::RawMovement(character, {1, 0, -5}, StraightFollower({0, 0, 0}, end), end, kWalk));
    bool arrivedTurning = false;
    world.FramesUntil([&] {
        // This notes a frame in which the place is reached but the heading is not, while the task
        // is still open. Without it, a routine that turned fully on the way would pass as well.
        if (!task.IsCompleted() && character.position() == end &&
            !CharacterHeading::Reached(character.rotation(), 180)) {
            arrivedTurning = true;
        }
        return task.IsCompleted();
    }, 600);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(arrivedTurning) << "still running at the end point while turning";
    EXPECT_TRUE(CharacterHeading::Reached(character.rotation(), 180));
    EXPECT_EQ(character.position(), end);
}

TEST(CharacterAiRoutinesTest, OffScreenMovesRampOrSwitchToTwentyTimesTheSpeed) {
    // Raw moves: off screen from the start at 20 ×; turning off screen mid-walk ramps up by 2 a second.
    const auto stepAfter = [](bool offScreen, bool hideAfterStart) {
        // Answers the average x step per frame over the sixth and seventh frames, once the walk
        // has had five frames to get going.
        NavigationWorld world;
        // The path is 18 units long, so even at 40 units a second the seven frames, under 5 units,
        // do not reach its end.
        EntityController& character = world.Character("Walker", {-9, 0, 0}, offScreen);
        (void)RunAction(character, CharacterAiRoutines::StraightMovement(character, {9, 0, 0}, {9, 0, 0}, kWalk));
        world.entities.world.Frames(5);
        // Adding a mesh display in the middle of the walk is what makes a character that started
        // on screen count as off screen.
        if (hideAfterStart) character.Owner().Add<engine::render::MeshDisplay>();
        const float before = character.position().x;
        world.entities.world.Frames(2);
        return (character.position().x - before) / 2;
    };
    const float onScreen = stepAfter(false, false);
    // 2 units a second is about 0.033 units a frame; the other two results are taken as multiples
    // of this one.
    EXPECT_NEAR(onScreen, 2.0f / 60, 1e-3f);
    EXPECT_NEAR(stepAfter(true, false) / onScreen, 20, 0.5f);
    // At 2 a second the factor grows by about 0.033 a frame, so over the two measured frames it
    // averages roughly 1.05: above 1, but far from 20.
    const float ramped = stepAfter(false, true) / onScreen;
    EXPECT_GT(ramped, 1.0f);
    EXPECT_LT(ramped, 1.2f);

    // The agent walk switches at once.
    for (const bool offScreen : {false, true}) {
        NavigationWorld world;
        EntityController& character = world.Character("Walker", {-6, 0, 0}, offScreen);
        (void)RunAction(character, CharacterAiRoutines::PathFindMove(character, PathDestination({6, 0, 0}, 0, nullptr), 100, kWalk, 0));
        world.entities.world.Frames(1);
        // 40 is 20 times the walking speed of 2. The agent carries its speed as a value, so it can
        // be read directly after one frame with no distance measured.
        EXPECT_EQ(character.agent().speed, offScreen ? 40.0f : 2.0f);
    }
}

TEST(CharacterAiRoutinesTest, WalksGoAtTheWalkEntrysSpeedOrTwoUnitsASecondWhenItNamesNone) {
    // The first entry names a speed of 3, which must be used; the second has 0, which counts as no
    // speed and falls back to 2.
    for (const float entrySpeed : {3.0f, 0.0f}) {
        SCOPED_TRACE(entrySpeed);
        NavigationWorld world;
        CharacterAnimations animations;
        animations.Clip("walk", 2, 1, true);
        const auto walker = [&](const std::string& name, Vector3 position) -> EntityController& {
            EntityController& character = world.Character(name, position);
            animations.Animate(character.Owner()).animations = {CharacterAnimations::Entry(kWalk, "walk", entrySpeed)};
            return character;
        };
        // The two walkers go along z = -4 and z = 4, 8 units apart, so neither gets in the other's
        // way.
        EntityController& agentWalker = walker("Agent walker", {-6, 0, -4});
        EntityController& rawWalker = walker("Raw walker", {-9, 0, 4});
        (void)RunAction(agentWalker,
                        CharacterAiRoutines::PathFindMove(agentWalker, PathDestination({6, 0, -4}, 0, nullptr), 100, kWalk, 0));
        (void)RunAction(rawWalker, CharacterAiRoutines::StraightMovement(rawWalker, {9, 0, 4}, {9, 0, 4}, kWalk));
        world.entities.world.Frames(5);
        const float before = rawWalker.position().x;
        world.entities.world.Frames(2);
        const float expected = entrySpeed > 0 ? entrySpeed : 2.0f;
        EXPECT_EQ(agentWalker.agent().speed, expected);
        // A raw move does not run through the agent, so its speed is measured from the distance
        // covered: 3 units a second is 0.05 a frame.
        EXPECT_NEAR((rawWalker.position().x - before) / 2, expected / 60, 1e-3f);
    }
}

// The walk clip does not start at 0 but at the character's own time wrapped to the clip's length:
// with a length of 0.7 and a time of 1.0 it starts at 0.3.
TEST(CharacterAiRoutinesTest, TheWalkCycleStartsAtTheCharactersOwnTime) {
    NavigationWorld world;
    CharacterAnimations animations;
    EntityController& character = world.Character("Walker", {0, 0, 0});
    CharacterAnimation& animation = animations.Animate(character.Owner());
    const float length = 0.7f;
    animation.animations = {CharacterAnimations::Entry(kWalk, "walk", 2)};
    animations.Clip("walk", 2, length, true);
    float speed = 0;
    // BeginWalking is called directly and no frame is run after it, so the clip's time can be read
    // exactly where it was started.
    const std::shared_ptr<ICharacterAnimationSlot> slot = CharacterAiRoutines::BeginWalking(character, speed, kWalk);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(animation.activeAnim(), 0);
    ASSERT_EQ(animation.anim0().GetClip()->name, "walk");
    EXPECT_NEAR(animation.anim0().Time(), std::fmod(animation.time(), length), 1e-4f);
    // No routine holds the slot here, so the test has to release it itself, and only after the
    // checks that need the clip in place.
    slot->Release();
}

// The clip lasts 2 s in both cases. With a flight, the character stays put until take-off, crosses
// the 4 units and then stands until the clip ends; without one it is at the end from the start but
// still plays the clip out.
TEST(CharacterAiRoutinesTest, AJumpMovesBetweenTheEntrysTakeOffAndLandingAndEndsWithItsClip) {
    struct Case {
        float takeOff, landing;
        float movesFrom, landsAt;
    };
    // Without a flight (both times 0) the character lands at once.
    for (const Case test : {Case{0.5f, 1.5f, 0.5f, 1.5f}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(test.landing);
        NavigationWorld world;
        CharacterAnimations animations;
        EntityController& character = world.Character("Jumper", {0, 0, 0});
        AnimationData jump = CharacterAnimations::Entry(CharacterAnimationType::Jump, "jump");
        // A jump reads the entry's prop times as its take-off and landing, so propAppear and
        // propDisappear shape the movement here and no prop is involved.
        jump.propAppear = test.takeOff;
        jump.propDisappear = test.landing;
        animations.Animate(character.Owner()).animations = {jump};
        animations.Clip("jump", 3, 2);
        character.setRotation(90);
        const korv::Task<bool> task = RunAction(
            character, CharacterAiRoutines::JumpMovement(character, PathDestination({4, 0, 0}, 0, nullptr), CharacterAnimationType::Jump));
        // -1 stands for not seen yet. If the moment never comes, the value stays -1 and fails the
        // comparison even where 0 is expected.
        float movedAt = -1, landedAt = -1;
        int frame = 0;
        const int frames = world.FramesUntil([&] {
            // The counter is raised after use, so the first time the predicate is asked counts as
            // time 0.
            const float t = static_cast<float>(frame++) / 60;
            if (movedAt < 0 && character.position().x > 0.01f) movedAt = t;
            // 3.9 of the 4 units counts as landed, which spares the check from depending on the
            // exact final position.
            if (landedAt < 0 && character.position().x > 3.9f) landedAt = t;
            return task.IsCompleted();
        }, 180);
        EXPECT_NEAR(movedAt, test.movesFrom, 3.0f / 60);
        EXPECT_NEAR(landedAt, test.landsAt, 3.0f / 60);
        EXPECT_NEAR(static_cast<float>(frames) / 60, 2.0f, 3.0f / 60) << "the jump ends with its clip";
    }
}

// The walk is cut in two by a wall built while it is under way. It must neither hold the character
// for ever nor leave it at the wall: the routine still has to finish with the character at the end
// point.
TEST(CharacterAiRoutinesTest, WalkCutOffByABlockerEndsAtItsEndPoint) {
    NavigationWorld world;
    EntityController& character = world.Character("Walker", {-6, 0, 0});
    const korv::Task<bool> task =
        RunAction(character, CharacterAiRoutines::PathFindMove(character, PathDestination({6, 0, 0}, 0, nullptr), 100, kWalk, 0));
    // Half a second at 2 units a second covers about 1 unit, so the character is near x = -5 when
    // the wall goes up at x = 0.
    world.entities.world.Frames(30);
    ASSERT_FALSE(task.IsCompleted());
    // A wall across the whole ground between the character and its end point.
    LogBehaviour& wall = world.Behaviour("Wall", {0, 0, 0});
    world.navigation->AddNavigationBlocker(wall, wall.position(), 40, 1);
    // Rebuilding at once puts the wall into the navigation before the next frame, so the walk
    // meets it from here on.
    world.navigation->RebuildNow();
    const int frames = world.FramesUntil([&] { return task.IsCompleted(); }, 60 * 20);
    ASSERT_TRUE(task.IsCompleted()) << "the walk holds the character forever";
    // About 11 units are left when the wall appears, 5.5 s at walking speed. An end much earlier
    // would mean the character was put at its goal without trying to walk.
    EXPECT_GT(frames, 60 * 5);
    EXPECT_LT(engine::math::Distance(character.position(), {6, 0, 0}), 0.3f);
}

// Covers the three ways an action can finish: it runs to its end, it is interrupted, or there is
// none to run.
TEST(CharacterAiRoutinesTest, CheckTellsWhetherTheActionRanToItsEnd) {
    NavigationWorld world;
    EntityController& character = world.Character("Walker", {0, 0, 0});
    character.setRotation(0);
    const korv::Task<bool> finished = RunAction(character, CharacterAiRoutines::LookAtAngle(character, 90));
    world.FramesUntil([&] { return finished.IsCompleted(); }, 300);
    ASSERT_TRUE(finished.IsCompleted());
    EXPECT_TRUE(finished.GetResult());

    const korv::Task<bool> interrupted = RunAction(character, CharacterAiRoutines::StraightMovement(character, {8, 0, 8}, {8, 0, 8}, kWalk));
    world.entities.world.Frames(3);
    // Halting disposes the wrapper, which sets the result to false during the call, so the task
    // can be read without running another frame.
    character.HaltActions();
    ASSERT_TRUE(interrupted.IsCompleted());
    EXPECT_FALSE(interrupted.GetResult());

    korv::Task<bool> none;
    const auto check = CharacterAiRoutines::Check(nullptr, none);
    // Stepped by hand, with no runner: without an action the first step already ends the routine
    // and sets the result to true.
    EXPECT_FALSE(check->MoveNext());
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_TRUE(none.GetResult());
    // Dispose tries to set false after the end, the order that would spoil the result if the first
    // value did not win.
    check->Dispose();
    EXPECT_TRUE(none.GetResult()) << "a result once set stays";
}

TEST(CharacterAiRoutinesTest, ScriptedMovesByMoveType) {
    NavigationWorld world;
    EntityController& character = world.Character("Walker", {-5, 0, -5});
    LogBehaviour& target = world.Behaviour("Target", {5, 0, 5});
    EntityController& entity = *target.controller();
    const auto move = [&](configs::MoveType type) {
        return CharacterAiRoutines::MoveScriptable(character, entity, type, "", 0, configs::MoveCommandLookDirection::Target, kWalk);
    };
    // A curve move without the curve does nothing.
    EXPECT_EQ(move(configs::MoveType::BezierCurve), nullptr);
    // With an active target, a partial path-find is the ordinary one: both aim at the same end.
    (void)RunAction(character, move(configs::MoveType::PathFindPartial));
    // One frame is enough, because a move sets its predicted position when it starts.
    world.entities.world.Frames(1);
    const Vector3 partial = character.predictedPosition();
    (void)RunAction(character, move(configs::MoveType::PathFindOrTeleport));
    world.entities.world.Frames(1);
    // The second move starts a frame later and so from a slightly different place; only the ends
    // are compared, not the paths.
    EXPECT_LT(engine::math::Distance(character.predictedPosition(), partial), 1e-3f);
    // Two predictions that had both stayed at the starting point would also agree with each other,
    // so this makes sure that they moved away from it.
    EXPECT_GT(engine::math::Distance(partial, {-5, 0, -5}), 5.0f);
}

// Both routines are refused while being built: the call answers null and there is nothing to
// start, so the test needs no frames.
TEST(CharacterAiRoutinesTest, NonFiniteDestinationIsRefusedAndTheCharacterStays) {
    NavigationWorld world;
    EntityController& character = world.Character("Walker", {2, 0, 2});
    // NaN compares false with every number, so a check by distance alone could let it through. It
    // is tried in x for the walk and in y for the teleport.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(CharacterAiRoutines::PathFindMove(character, PathDestination({nan, 0, 0}, 1, nullptr), 100, kWalk, 0), nullptr);
    EXPECT_EQ(CharacterAiRoutines::Teleport(character, {0, nan, 0}, 0, nullptr, 0), nullptr);
    EXPECT_TRUE(world.entities.world.Logged("not a finite point"));
    EXPECT_EQ(character.position(), (Vector3{2, 0, 2}));
}

}  // namespace
}  // namespace tamrows::client
