/*
 * Drives the character routines frame by frame in a small test world and checks what the character
 * shows and what completion sources report. Each test builds its own CharacterWorld, adds clips
 * and entries, spawns the character and starts a routine as an immediate action. Most let two
 * frames pass after the spawn, so that the character is out of skip mode and fades and blends take
 * their normal time. Times are read from the engine clock, mostly with a tolerance of two frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/motion/animation_routines.h"
#include "client/characters/motion/character_animation.h"
#include "client/characters/motion/tests/support/character_world.h"
#include "client/kernel/engine_seams.h"
#include "client/visuals/rendering/renderer_group.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {
namespace {

using configs::CharacterAnimationType;
using testing::CharacterWorld;

// The length of one test frame, used as the unit for timing tolerances, since a wait can only be
// seen to end on a frame boundary.
constexpr float kFrame = 1.0f / 60;

// What the character shows in one frame.
struct Record {
    // Seconds since RecordFrames was called, not the engine's absolute time.
    float time;
    std::size_t props;
    bool idle;
};

// Runs `seconds` of frames, one record a frame, the time counted from the call.
std::vector<Record> RecordFrames(CharacterWorld& c, float seconds) {
    std::vector<Record> records;
    const float start = Engine::Clock().time();
    // The frame runs before its record is taken, so the first record lies one frame after the call
    // and there is none for time 0.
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
    // Negative, so it cannot fall within the tolerance of any expected time and a condition that
    // never holds fails the check.
    return -1;
}

// The three marks lie well apart, at 0.5, 1.5 and 2 s, so each can be told from the others within
// two frames.
TEST(AnimationRoutines, AnEntrysPropAppearsAndGoesAtItsTimesAndTheRoutineEndsWithTheClip) {
    CharacterWorld c;
    // The clip holds the value 1 for 2 s and does not loop, so its length sets the routine's end.
    c.Clip("dig", 1, 2);
    engine::core::SceneObject& shovel = c.w.world.table().Create("Shovel");
    shovel.SetActive(false);
    const korv::Guid shovelGuid = *korv::Guid::TryParse("5e0c7a4e2b1d4f3a9c8b7a6f5e4d3c2b");
    // The loader captures locals by reference, so it must be replaced before this test returns.
    AssetLoading::SetLoader([&](const korv::Guid& guid, std::type_index, bool) {
        // An aliasing pointer with an empty owner: it points at the shovel but never deletes it,
        // as the world's table made that object. Any other guid loads null.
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
        CharacterAnimationRoutines::RawAnimation(*c.entity, CharacterAnimationType::IdleAction, std::nullopt,
                                                 ObstacleEffectType::Stone, CharacterAnimationRoutines::kForever));
    // Half a second longer than the clip, so the return to idle falls inside the recording.
    const std::vector<Record> records = RecordFrames(c, 2.5f);
    AssetLoading::SetLoader({});

    EXPECT_NEAR(FirstTime(records, [](const Record& r) { return r.props == 1; }), 0.5f, 2 * kFrame);
    // The count is also 0 before the prop appears at 0.5 s, so only records after 0.6 s may count
    // as its removal.
    EXPECT_NEAR(FirstTime(records, [](const Record& r) { return r.time > 0.6f && r.props == 0; }), 1.5f, 2 * kFrame);
    // Skips the first moments, so that idleness at the start is not taken for the end of the clip.
    EXPECT_NEAR(FirstTime(records, [](const Record& r) { return r.time > 0.1f && r.idle; }), 2.0f, 2 * kFrame);
    EXPECT_TRUE(c.animation->canInterruptByChatter()) << "an idle action may be cut by chatter";
}

// Gives the character a looping dance (Bone x at 1) as its Dance1 entry of `duration` seconds and
// spawns it, out of skip mode.
void SpawnDancer(CharacterWorld& c, float duration) {
    // One second long and looping, with a constant pose of 1, so PoseNow reads 1 wherever in the
    // loop it is sampled.
    c.Clip("dance", 1, 1, true);
    c.animation->animations.push_back(CharacterWorld::Entry(CharacterAnimationType::Dance1, "dance", duration));
    c.Spawn();
    c.w.world.Frames(2);
}

// The duration of 1.5 s is longer than the 1 s clip, so the report has to come from the entry's
// duration and not from the end of the first pass.
TEST(AnimationRoutines, ALoopingEntryWithCompletionReportsAfterItsDurationAndRunsOn) {
    CharacterWorld c;
    SpawnDancer(c, 1.5f);
    korv::TaskCompletionSource<bool> done;
    c.entity->StartImmediateAction(CharacterAnimationRoutines::RawAnimation(
        *c.entity, CharacterAnimationType::Dance1, done, ObstacleEffectType::None, CharacterAnimationRoutines::kForever));

    std::optional<float> reported;
    const float start = Engine::Clock().time();
    // Runs to 4 s, far past the report, to show that the loop goes on after it. Only the first
    // frame with a completed task is noted.
    while (Engine::Clock().time() - start < 4) {
        c.w.world.Frames(1);
        if (!reported && done.GetTask().IsCompleted()) reported = Engine::Clock().time() - start;
    }
    ASSERT_TRUE(reported.has_value());
    EXPECT_NEAR(*reported, 1.5f, 2 * kFrame);
    EXPECT_TRUE(done.GetTask().GetResult());
    EXPECT_FALSE(c.animation->isIdle()) << "the loop plays on";
    EXPECT_FLOAT_EQ(c.PoseNow(), 1);

    // An exit returns to idle and leaves the reported result alone.
    c.entity->ExitAction();
    c.w.world.Frames(1);
    EXPECT_TRUE(c.animation->isIdle());
}

// A routine that runs for a number of frames.
class FramesRoutine final : public IRoutine {
public:
    // With 30, MoveNext returns true 30 times and false on the 31st call, which makes the walk
    // last 30 frames.
    explicit FramesRoutine(int frames) : frames_(frames) {}
    bool MoveNext() override { return frames_-- > 0; }
    RoutineYield Current() const override { return {}; }

private:
    int frames_;
};

// The cases exit in each of the three phases: on the walk, in the dance before the report, and
// after the report at about 1.5 s.
TEST(AnimationRoutines, MoveAndPlayReportsSuccessAfterTheEntrysDurationAndFailureWhenExitedOnTheWay) {
    struct Case {
        float exitAfter;
        bool result;
    };
    // The walk takes 30 frames (0.5 s); the looping entry reports after 1 s more.
    for (const Case test : {Case{0.25f, false}, Case{1.0f, false}, Case{2.5f, true}}) {
        CharacterWorld c;
        SpawnDancer(c, 1);
        korv::TaskCompletionSource<bool> done;
        c.entity->StartImmediateAction(CharacterAnimationRoutines::MoveAndPlayAnimation(
            *c.entity, std::make_shared<FramesRoutine>(30), nullptr, CharacterAnimationType::Dance1, done, ObstacleEffectType::None));
        // 0.25, 1.0 and 2.5 s become 15, 60 and 150 frames.
        c.w.world.Frames(static_cast<int>(test.exitAfter * 60));
        // Both states are sampled before the exit, because the exit itself completes the task and
        // ends the dance.
        const bool completedBefore = done.GetTask().IsCompleted();
        const bool dancing = !c.animation->isIdle();
        c.entity->ExitAction();
        c.w.world.Frames(1);
        SCOPED_TRACE(test.exitAfter);
        // The limit of 1.6 s is the expected 0.5 + 1 s with a margin of 0.1 s, so only the 2.5 s
        // case has reported.
        EXPECT_EQ(completedBefore, test.exitAfter > 1.6f) << "success is reported once the entry's duration has passed";
        EXPECT_EQ(dancing, test.exitAfter > 0.6f) << "the entry plays after the walk and loops on";
        ASSERT_TRUE(done.GetTask().IsCompleted()) << "an exit reports failure unless success came first";
        // In the last case the exit guard's false arrives after the true and must not replace it.
        EXPECT_EQ(done.GetTask().GetResult(), test.result);
    }
}

// One frame is enough for the report, since the routine's first step finds type None and completes
// the source there.
TEST(AnimationRoutines, NothingToPlayReportsAtOnceAndAMissingEntryPlaysTheIdleClip) {
    CharacterWorld c;
    c.Spawn();
    c.w.world.Frames(2);
    korv::TaskCompletionSource<bool> none;
    c.entity->StartImmediateAction(CharacterAnimationRoutines::RawAnimation(*c.entity, CharacterAnimationType::None, none,
                                                                            ObstacleEffectType::None, 10));
    c.w.world.Frames(1);
    EXPECT_TRUE(none.GetTask().IsCompleted());

    c.entity->StartImmediateAction(CharacterAnimationRoutines::RawAnimation(*c.entity, CharacterAnimationType::Chop,
                                                                            std::nullopt, ObstacleEffectType::None, 10));
    c.w.world.Frames(1);
    // The slot counts as busy although the clip it plays is the idle one: the missing Chop entry
    // resolves to that clip and is attached like any other.
    EXPECT_FALSE(c.animation->isIdle());
    ASSERT_TRUE(c.animation->anim0().IsValid());
    EXPECT_EQ(c.animation->anim0().GetClip(), c.animation->idle.get());
}

TEST(AnimationRoutines, InSkipModeAClipAttachesAtFullWeightInTheFirstFrameAfterTheSpawn) {
    struct Case {
        bool skipMode;
        bool fullWeightAtOnce;
    };
    for (const Case test : {Case{true, true}, Case{false, false}}) {
        CharacterWorld c;
        c.Clip("wave", 4, 2);
        c.animation->animations.push_back(CharacterWorld::Entry(CharacterAnimationType::Wave, "wave"));
        c.Spawn(test.skipMode);
        // Started with no frame after the spawn, unlike in the other tests, so the mode given to
        // Spawn is still in force when the clip is attached.
        c.entity->StartImmediateAction(CharacterAnimationRoutines::RawAnimation(*c.entity, CharacterAnimationType::Wave,
                                                                                std::nullopt, ObstacleEffectType::None, 10));
        c.w.world.Frames(2);
        SCOPED_TRACE(test.skipMode ? "skip mode" : "shown");
        // The clip may sit in either of the two blend inputs, so the larger weight counts. Out of
        // skip mode the blend is still under way after two frames, and neither has reached 1.
        EXPECT_EQ(std::max(c.animation->weight0(), c.animation->weight1()) == 1.0f, test.fullWeightAtOnce);
    }
}

// Follows the whole course: half a second of fading out, the move, half a second of fading in, the
// hold, then the exit.
TEST(AnimationRoutines, LockInPositionWithoutAnExitRoutineRestoresThePreviousPlaceAtFullAlphaWhenInterrupted) {
    CharacterWorld c;
    const std::shared_ptr<const engine::anim::Clip> sit = c.Clip("sit", 7, 1, true);
    c.Spawn();
    c.w.world.Frames(2);
    const engine::math::Vector3 home{1, 0, 2};
    c.entity->setPosition(home);
    c.entity->StartImmediateAction(CharacterAnimationRoutines::LockInPosition(*c.entity, {5, 0, 5}, 90, sit, nullptr));
    c.w.world.Frames(30);
    // One fade step is about 0.033 at this frame rate, so the tolerance allows for being a single
    // step away from 0.
    EXPECT_NEAR(c.entity->rendererGroup()->alpha(), 0, 0.05f) << "faded out first";
    // The fade-in needs about 30 frames; the other ten make sure it has finished and the lock is
    // only being held.
    c.w.world.Frames(40);
    EXPECT_EQ(c.entity->position().x, 5);
    EXPECT_NEAR(c.entity->rendererGroup()->alpha(), 1, 1e-4f) << "faded in at the lock";
    EXPECT_FLOAT_EQ(c.PoseNow(), 7) << "holding the lock clip";

    c.entity->ExitAction();
    c.w.world.Frames(1);
    EXPECT_EQ(c.entity->position().x, home.x);
    EXPECT_EQ(c.entity->position().z, home.z);
    EXPECT_EQ(c.entity->rendererGroup()->alpha(), 1);
    // Checked one frame after the exit, too soon for an ordinary blend back to idle to have ended.
    EXPECT_TRUE(c.animation->IsPlayingIdleAnimation()) << "the lock clip is dropped at once";
}

TEST(AnimationRoutines, HideForeverHidesUntilExitedAndThenPutsTheCharacterIntoSkipMode) {
    CharacterWorld c;
    c.Spawn();
    c.w.world.Frames(2);
    c.entity->StartImmediateAction(CharacterAnimationRoutines::HideForever(*c.entity));
    // Twice the length of the fade-out, so the routine is in its endless wait with the parts
    // switched off.
    c.w.world.Frames(60);
    // An exact comparison holds because the fade ends on its target value and not near it.
    EXPECT_EQ(c.entity->rendererGroup()->alpha(), 0);
    EXPECT_FALSE(c.player->enabled());
    c.entity->ExitAction();
    c.w.world.Frames(1);
    EXPECT_EQ(c.entity->rendererGroup()->alpha(), 1);
    EXPECT_TRUE(c.player->enabled());
    EXPECT_TRUE(c.entity->behaviourSkipMode()) << "its next move places it at once";
}

}  // namespace
}  // namespace tamrows::client
