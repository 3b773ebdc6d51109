/*
 * Plays character routines frame by frame in small worlds and checks what shows: the clip, its
 * blend weight, props, alpha and the result a routine reports. A test spawns or creates a
 * character, starts a routine with StartImmediateAction, advances the frames and then reads the
 * animation, the entity or the task. The walk-and-play test uses a NavigationWorld, since it has
 * to cross ground; the others use a CharacterWorld. Several tests end the routine early with
 * ExitAction to see what it restores.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/motion/character_animation.h"
#include "client/characters_base/motion/tests/support/character_world.h"
#include "client/characters_base/navigation/tests/support/navigation_world.h"
#include "client/kernel/engine_seams.h"
#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "client/visuals/rendering/renderer_group.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {
namespace {

using configs::CharacterAnimationType;
using testing::CharacterWorld;
using testing::NavigationWorld;

// One frame at 60 a second. The timing checks allow two of these either way, because a change can
// only be seen at a frame boundary.
constexpr float kFrame = 1.0f / 60;

// What the character shows in one frame.
struct Record {
    float time;
    std::size_t props;
    bool idle;
};

// Runs `seconds` of frames, one record a frame, the time counted from the call.
std::vector<Record> RecordFrames(CharacterWorld& c, float seconds) {
    std::vector<Record> records;
    const float start = Engine::Clock().time();
    // The clock decides the end, not a frame count, so the last record lies at or just past
    // `seconds`.
    while (Engine::Clock().time() - start < seconds) {
        c.w.world.Frames(1);
        records.push_back({Engine::Clock().time() - start, c.animation->props().size(), c.animation->isIdle()});
    }
    return records;
}

// The time of the first record after which `holds` is true (a negative number when never).
template <class F>
float FirstTime(const std::vector<Record>& records, F holds) {
    for (const Record& record : records) {
        if (holds(record)) return record.time;
    }
    return -1;
}

// The clip is 2 s long and plays once, with the prop shown from 0.5 s to 1.5 s. The routine is
// given kForever, so the return to idle at 2 s comes from the clip's end and not from a time
// limit.
TEST(CharacterAiAnimations, AnEntrysPropAppearsAndGoesAtItsTimesAndTheRoutineEndsWithTheClip) {
    CharacterWorld c;
    c.Clip("dig", 1, 2);
    engine::core::SceneObject& shovel = c.w.world.table().Create("Shovel");
    shovel.SetActive(false);
    const korv::Guid shovelGuid = *korv::Guid::TryParse("5e0c7a4e2b1d4f3a9c8b7a6f5e4d3c2b");
    AssetLoading::SetLoader([&](const korv::Guid& guid, std::type_index, bool) {
        // The task is already completed, so the prop needs no wait for loading. The shared_ptr
        // aliases an empty owner: it points at the shovel but never deletes it. A guid other than
        // the shovel's gets null.
        return korv::Task<std::shared_ptr<void>>::FromResult(
            guid == shovelGuid ? std::shared_ptr<void>(std::shared_ptr<void>(), &shovel) : nullptr);
    });
    AnimationData entry = CharacterWorld::Entry(CharacterAnimationType::IdleAction, "dig");
    entry.prop = ObjectTemplateReference(shovelGuid);
    entry.propAppear = 0.5f;
    entry.propDisappear = 1.5f;
    c.animation->animations.push_back(entry);
    c.Spawn();
    c.w.world.Frames(2);

    c.entity->StartImmediateAction(
        CharacterAiRoutines::RawAnimation(*c.entity, CharacterAnimationType::IdleAction, std::nullopt,
                                                 ObstacleEffectType::Stone, CharacterAiRoutines::kForever));
    const std::vector<Record> records = RecordFrames(c, 2.5f);
    // The loader captures this test's locals by reference, so it has to be replaced before they go
    // out of scope.
    AssetLoading::SetLoader({});

    EXPECT_NEAR(FirstTime(records, [](const Record& r) { return r.props == 1; }), 0.5f, 2 * kFrame);
    // There are no props before 0.5 s either; looking only after 0.6 s finds the moment the prop
    // goes, not the time before it came.
    EXPECT_NEAR(FirstTime(records, [](const Record& r) { return r.time > 0.6f && r.props == 0; }), 1.5f, 2 * kFrame);
    // The opening frames are skipped because the character may still count as idle there, which
    // would match at once.
    EXPECT_NEAR(FirstTime(records, [](const Record& r) { return r.time > 0.1f && r.idle; }), 2.0f, 2 * kFrame);
    EXPECT_TRUE(c.animation->canInterruptByChatter()) << "an idle action may be cut by chatter";
}

// Gives the character a looping dance (Bone x at 1) as its Dance1 entry of `duration` seconds and
// spawns it, out of skip mode.
void SpawnDancer(CharacterWorld& c, float duration) {
    c.Clip("dance", 1, 1, true);
    c.animation->animations.push_back(CharacterWorld::Entry(CharacterAnimationType::Dance1, "dance", duration));
    c.Spawn();
    c.w.world.Frames(2);
}

// The dance clip is 1 s long but its entry says 1.5 s, so a report at 1.5 s shows that the entry's
// duration sets the time, not the length of the loop.
TEST(CharacterAiAnimations, ALoopingEntryWithCompletionReportsAfterItsDurationAndRunsOn) {
    CharacterWorld c;
    SpawnDancer(c, 1.5f);
    korv::TaskCompletionSource<bool> done;
    c.entity->StartImmediateAction(CharacterAiRoutines::RawAnimation(
        *c.entity, CharacterAnimationType::Dance1, done, ObstacleEffectType::None, CharacterAiRoutines::kForever));

    std::optional<float> reported;
    const float start = Engine::Clock().time();
    // Running to 4 s leaves about 2.5 s after the report, enough to show that the loop was not
    // stopped by it.
    while (Engine::Clock().time() - start < 4) {
        c.w.world.Frames(1);
        // Only the first frame that finds the task complete is kept; later frames would overwrite
        // the time.
        if (!reported && done.GetTask().IsCompleted()) reported = Engine::Clock().time() - start;
    }
    ASSERT_TRUE(reported.has_value());
    EXPECT_NEAR(*reported, 1.5f, 2 * kFrame);
    EXPECT_TRUE(done.GetTask().GetResult());
    EXPECT_FALSE(c.animation->isIdle()) << "the loop plays on";
    // Bone x is 1 in the dance, so a pose of 1 shows the clip in full effect.
    EXPECT_FLOAT_EQ(c.PoseNow(), 1);

    // An exit returns to idle and leaves the reported result alone.
    c.entity->ExitAction();
    c.w.world.Frames(1);
    EXPECT_TRUE(c.animation->isIdle());
}

// The clip of the action input the character shows or fades in, or null while it goes idle.
const engine::anim::Clip* ActionClip(const CharacterAnimation& animation) {
    if (animation.isIdle()) return nullptr;
    // The animation blends two inputs and activeAnim tells which one leads, so in the middle of
    // the change from walk to dance this already answers the dance.
    return (animation.activeAnim() == 0 ? animation.anim0() : animation.anim1()).GetClip();
}

// Each case exits in a different phase. At 1 s the walk is under way; at 2.7 s the dance has begun
// but its 1 s has not passed, as it starts no earlier than 2 s; at 4.2 s it has, as it starts by
// about 2.4 s and reports by about 3.4 s.
TEST(CharacterAiAnimations, MoveAndPlayWalksTurnsAndPlaysReportingSuccessAfterTheEntrysDurationAndFailureOnAnEarlierExit) {
    struct Case {
        float exitAfter;
        bool lookAtCamera;
        const char* showing;  // the action clip at the exit
        bool result;
    };
    // A walk of 6 units at the walk entry's 3 a second takes 2 s, the turn to the camera under
    // 0.4 s; the looping dance reports after 1 s more.
    for (const Case test : {Case{1.0f, false, "walk", false}, Case{2.7f, true, "dance", false}, Case{4.2f, true, "dance", true}}) {
        NavigationWorld world;
        testing::CharacterAnimations animations;
        EntityController& character = world.Character("Dancer", {-3, 0, 0});
        CharacterAnimation& animation = animations.Animate(character.Owner());
        animations.Clip("walk", 2, 1, true);
        animations.Clip("dance", 1, 1, true);
        // The same Entry argument means speed in units a second for the walk and duration in
        // seconds for the dance.
        animation.animations = {testing::CharacterAnimations::Entry(CharacterAnimationType::Walk, "walk", 3),
                                testing::CharacterAnimations::Entry(CharacterAnimationType::Dance1, "dance", 1)};
        character.setRotation(90);
        korv::TaskCompletionSource<bool> done;
        character.StartImmediateAction(CharacterAiRoutines::MoveAndPlayAnimation(
            character, PathDestination({3, 0, 0}, 0, nullptr), 100, CharacterAnimationType::Dance1, done,
            ObstacleEffectType::None, test.lookAtCamera, CharacterAnimationType::Walk));
        // The cast truncates, so a case may run one frame short; the exit times lie far enough
        // from the changes of phase for that not to matter.
        world.entities.world.Frames(static_cast<int>(test.exitAfter * 60));
        SCOPED_TRACE(test.exitAfter);
        // This has to be read before the exit, because the exit completes a task that is still
        // open and would hide whether success had come first.
        const bool completedBefore = done.GetTask().IsCompleted();
        const engine::anim::Clip* showing = ActionClip(animation);
        // A null clip means the character is idle. The test must stop here, since the checks below
        // read the clip's name.
        ASSERT_NE(showing, nullptr);
        EXPECT_EQ(showing->name, test.showing) << "the walk first, then the entry";
        if (showing->name == "dance") {
            EXPECT_LT(engine::math::Distance(character.position(), {3, 0, 0}), 0.4f) << "played where the walk ended";
            EXPECT_TRUE(CharacterHeading::Reached(character.rotation(), 180)) << "facing the camera";
        }
        character.ExitAction();
        world.entities.world.Frames(1);
        EXPECT_EQ(completedBefore, test.result) << "success is reported once the entry's duration has passed";
        ASSERT_TRUE(done.GetTask().IsCompleted()) << "an exit reports failure unless success came first";
        EXPECT_EQ(done.GetTask().GetResult(), test.result);
    }
}

// Two ways of having no clip of one's own: type None completes its task within a frame although a
// time of 10 is passed, while Chop, for which the character has no entry, still runs as an action
// and plays the idle clip.
TEST(CharacterAiAnimations, NothingToPlayReportsAtOnceAndAMissingEntryPlaysTheIdleClip) {
    CharacterWorld c;
    c.Spawn();
    c.w.world.Frames(2);
    korv::TaskCompletionSource<bool> none;
    c.entity->StartImmediateAction(CharacterAiRoutines::RawAnimation(*c.entity, CharacterAnimationType::None, none,
                                                                            ObstacleEffectType::None, 10));
    c.w.world.Frames(1);
    EXPECT_TRUE(none.GetTask().IsCompleted());

    c.entity->StartImmediateAction(CharacterAiRoutines::RawAnimation(*c.entity, CharacterAnimationType::Chop,
                                                                            std::nullopt, ObstacleEffectType::None, 10));
    c.w.world.Frames(1);
    // isIdle speaks of the action, not of the clip: it is false here even though the idle clip is
    // what plays.
    EXPECT_FALSE(c.animation->isIdle());
    ASSERT_TRUE(c.animation->anim0().IsValid());
    EXPECT_EQ(c.animation->anim0().GetClip(), c.animation->idle.get());
}

TEST(CharacterAiAnimations, InSkipModeAClipAttachesAtFullWeightInTheFirstFrameAfterTheSpawn) {
    struct Case {
        bool skipMode;
        bool fullWeightAtOnce;
    };
    // The same action is started in both modes, so the difference in weight can only come from the
    // skip mode.
    for (const Case test : {Case{true, true}, Case{false, false}}) {
        CharacterWorld c;
        c.Clip("wave", 4, 2);
        c.animation->animations.push_back(CharacterWorld::Entry(CharacterAnimationType::Wave, "wave"));
        c.Spawn(test.skipMode);
        c.entity->StartImmediateAction(CharacterAiRoutines::RawAnimation(*c.entity, CharacterAnimationType::Wave,
                                                                                std::nullopt, ObstacleEffectType::None, 10));
        // Two frames are too few for the ordinary fade-in to finish, so a weight of 1 by now means
        // there was no fade.
        c.w.world.Frames(2);
        SCOPED_TRACE(test.skipMode ? "skip mode" : "shown");
        // The clip may sit on either input, so the larger weight counts. During a blend neither
        // input is at 1, which is what the second case expects.
        EXPECT_EQ(std::max(c.animation->weight0(), c.animation->weight1()) == 1.0f, test.fullWeightAtOnce);
    }
}

// The move to the lock point is hidden behind a fade. The first 30 frames cover the fade-out, the
// next 40 the placement and the fade back in. The null last argument means there is no exit
// routine, so ExitAction itself has to undo the lock, within one frame.
TEST(CharacterAiAnimations, LockInPositionWithoutAnExitRoutineRestoresThePreviousPlaceAtFullAlphaWhenInterrupted) {
    CharacterWorld c;
    // Bone x at 7 lets PoseNow recognise this clip below.
    const std::shared_ptr<const engine::anim::Clip> sit = c.Clip("sit", 7, 1, true);
    c.Spawn();
    c.w.world.Frames(2);
    const engine::math::Vector3 home{1, 0, 2};
    c.entity->setPosition(home);
    c.entity->StartImmediateAction(CharacterAiRoutines::LockInPosition(*c.entity, {5, 0, 5}, 90, sit, nullptr));
    c.w.world.Frames(30);
    EXPECT_NEAR(c.entity->rendererGroup()->alpha(), 0, 0.05f) << "faded out first";
    c.w.world.Frames(40);
    EXPECT_EQ(c.entity->position().x, 5);
    EXPECT_NEAR(c.entity->rendererGroup()->alpha(), 1, 1e-4f) << "faded in at the lock";
    EXPECT_FLOAT_EQ(c.PoseNow(), 7) << "holding the lock clip";

    c.entity->ExitAction();
    c.w.world.Frames(1);
    EXPECT_EQ(c.entity->position().x, home.x);
    EXPECT_EQ(c.entity->position().z, home.z);
    // Exactly 1 after a single frame: the way back has no fade, unlike the way in.
    EXPECT_EQ(c.entity->rendererGroup()->alpha(), 1);
    EXPECT_TRUE(c.animation->IsPlayingIdleAnimation()) << "the lock clip is dropped at once";
}

// Hiding changes two things, the alpha and whether `player` is enabled, and the exit has to
// restore both in one frame. The skip mode it leaves behind is consumed by a later move.
TEST(CharacterAiAnimations, HideForeverHidesUntilExitedAndThenPutsTheCharacterIntoSkipMode) {
    CharacterWorld c;
    c.Spawn();
    c.w.world.Frames(2);
    c.entity->StartImmediateAction(CharacterAiRoutines::HideForever(*c.entity));
    // A full second gives the fade time to end, so the alpha can be compared with exactly 0.
    c.w.world.Frames(60);
    EXPECT_EQ(c.entity->rendererGroup()->alpha(), 0);
    EXPECT_FALSE(c.player->enabled());
    c.entity->ExitAction();
    c.w.world.Frames(1);
    EXPECT_EQ(c.entity->rendererGroup()->alpha(), 1);
    EXPECT_TRUE(c.player->enabled());
    EXPECT_TRUE(c.entity->behaviourSkipMode()) << "its next move places it at once";
}

// The routines that restore the character when they end also end when the character is torn
// down with its world; their exits then write nothing into the dying object.
TEST(CharacterAiAnimations, ARoutineTornDownWithItsCharacterLeavesTheDyingObjectAlone) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<IRoutine>(EntityController&)> start;
    };
    // The lock gets neither a clip nor an exit routine, so the plain restore on exit is what meets
    // the dying character.
    const std::vector<Case> cases = {
        {"fade", [](EntityController& e) { return CharacterAiRoutines::Fade(e, false); }},
        {"hide forever", [](EntityController& e) { return CharacterAiRoutines::HideForever(e); }},
        {"lock in position", [](EntityController& e) { return CharacterAiRoutines::LockInPosition(e, {5, 0, 5}, 90, nullptr, nullptr); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CharacterWorld c;
        c.Spawn();
        c.w.world.Frames(2);
        c.entity->StartImmediateAction(test.start(*c.entity));
        // A sixth of a second puts the routine under way before its character is destroyed.
        c.w.world.Frames(10);
        std::vector<std::string> errors;
        // Errors are gathered as well as exceptions, so an exit that only logs a failed write
        // still fails the test.
        const auto listening = engine::core::Log::Listen([&](engine::core::LogType type, const std::string& text, const std::string&) {
            if (type == engine::core::LogType::Error || type == engine::core::LogType::Exception) errors.push_back(text);
        });
        // The reference is taken while the object lives and reads null once it is gone, so the
        // destruction can be checked without touching the object itself.
        const engine::core::ObjectRef<engine::core::SceneObject> object(&c.entity->Owner());
        EXPECT_NO_THROW(engine::core::DestroyNow(c.w.root));
        // Both pointers would otherwise dangle after the destroy, so they are cleared before the
        // fixture is used again.
        c.w.scene = nullptr;
        c.w.root = nullptr;
        // One more frame would step a routine that the teardown had left running.
        c.w.world.Frames(1);
        EXPECT_EQ(object.Get(), nullptr);
        EXPECT_EQ(errors, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tamrows::client
