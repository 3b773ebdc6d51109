/*
 * Checks how UIAnimations plays looping and one-shot clips on a scene object, and how its playback
 * handles and clip references report and control that. Most tests build an AnimWorld, start clips,
 * step frames and then read the object's local position, since the test clips are straight ramps
 * whose value tells how long they have run. Completion is observed in several ways: polling,
 * callbacks, awaiting and stepping as a routine. The rest cover copying a component, reading it
 * from scene content and lending its player to another graph. Assertions placed right after a
 * call, with no frame between, pin down effects that must happen inside that call.
 */
#include "client/gui/components/ui_animations.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "engine/content/tree_reader.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::testing {
namespace {

using engine::anim::Clip;
using engine::anim::ClipProperty;
using ClipPtr = std::shared_ptr<const Clip>;

// A clip of `length` seconds moving the object's `property` from 0 to 1.
ClipPtr Ramp(std::string name, float length, bool loop, ClipProperty property = ClipProperty::PositionX) {
    auto clip = std::make_shared<Clip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    // Both keys use the slope of the straight line between them, so the curve has no easing and a
    // position can be turned back into a time. A 0.5 s clip has slope 2 and reads 0.5 at 0.25 s.
    // The length must not be zero.
    const float slope = 1 / length;
    clip->curves.push_back({"", property, engine::math::Curve({{0, 0, slope, slope}, {length, 1, slope, slope}})});
    return clip;
}

// A GUI world with one object carrying a UIAnimations of an "appear" one-shot (0.5 s, x), a
// "pulse" one-shot (1 s, x) and a looping "idle" (1 s, y).
struct AnimWorld {
    // Members are initialised in declaration order, so the world must stay above the object, whose
    // initialiser creates it in that world.
    GuiWorld world;
    ClipPtr appear = Ramp("appear", 0.5f, false);
    ClipPtr pulse = Ramp("pulse", 1, false);
    ClipPtr idle = Ramp("idle", 1, true, ClipProperty::PositionY);
    engine::core::SceneObject& object = world.Object("Panel");
    UIAnimations* anims = nullptr;

    explicit AnimWorld(std::vector<ClipPtr> clips = {}, bool additive = true, bool enabled = true) {
        // An empty list means the default set, so tests may rely on its indices: 0 is appear, 1 is
        // pulse and 2 is idle.
        if (clips.empty()) clips = {appear, pulse, idle};
        auto& added = object.Add<UIAnimations>();
        // The component is switched off while its fields are filled, so that enabling it below
        // works from the final clips and mixing flag. With `enabled` false it stays off, though
        // the frame at the end still runs.
        added.SetEnabled(false);
        added.animations = std::move(clips);
        added.additiveMixing = additive;
        added.SetEnabled(enabled);
        anims = &added;
        world.Frames();
    }
    bool Logged(const std::string& text) const { return world.engine.logger->Contains(text); }
    // Frames until the playback completes; how many it took (at most `limit`).
    int FramesUntilCompleted(const AnimationPlayback& playback, int limit = 600) {
        int frames = 0;
        // The limit keeps a playback that never ends from hanging the test; 600 frames are ten
        // seconds at 60 per second. Reaching it is not reported as an error, so a caller that
        // depends on completion must check it. A playback already complete gives 0.
        while (!playback.IsCompleted() && frames < limit) {
            world.Frames();
            ++frames;
        }
        return frames;
    }
};

TEST(UIAnimationsTest, AMixerExistsOnlyForLoopingAndOneShotClipsMixedAdditively) {
    struct Case {
        const char* name;
        bool loop0, loop1;
        bool additive;
        bool mixer;
    };
    const Case cases[] = {
        {"all loop", true, true, true, false},
        {"none loops", false, false, true, false},
        {"both kinds, additive mixing off", true, false, false, false},
        {"both kinds, additive", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimWorld stage({Ramp("a", 1, c.loop0), Ramp("b", 1, c.loop1)}, c.additive);
        EXPECT_EQ(stage.anims->mixer().IsValid(), c.mixer);
        // Both clips get a playable whether or not there is a mixer to join them.
        ASSERT_EQ(stage.anims->playables().size(), 2u);
        EXPECT_TRUE(stage.anims->playables()[0].IsValid());
        EXPECT_TRUE(stage.anims->animator.Get() != nullptr);
        EXPECT_FALSE(stage.anims->animator->enabled());  // nothing plays yet
    }
    // With the mixer the loop and a one-shot play together, each at weight 1.
    AnimWorld stage;
    stage.anims->SetLoopAnimation(stage.idle);
    stage.anims->PlayTrigger(stage.appear);
    EXPECT_FLOAT_EQ(stage.anims->mixer().Weight(0), 1);
    EXPECT_FLOAT_EQ(stage.anims->mixer().Weight(1), 1);
    EXPECT_TRUE(stage.anims->animator->enabled());
    // Twelve frames are 0.2 s, which puts x near 0.4 on the half-second clip and y near 0.2 on the
    // one-second loop. The clips move different axes, so passing both checks needs both to be
    // playing.
    stage.world.Frames(12);
    EXPECT_GT(stage.object.localPosition.x, 0.1f);
    EXPECT_GT(stage.object.localPosition.y, 0.1f);
}

TEST(UIAnimationsTest, WithoutAMixerAOneShotReplacesTheLoopWhichRestartsAfter) {
    // These are new clip objects, not the stage's own `appear` and `idle`, so the test takes its
    // clips from the component's list by index.
    AnimWorld stage({Ramp("appear", 0.5f, false), Ramp("idle", 1, true, ClipProperty::PositionY)}, false);
    stage.anims->SetLoopAnimation(stage.anims->animations[1]);
    stage.world.Frames(12);
    const float idleY = stage.object.localPosition.y;
    EXPECT_GT(idleY, 0.1f);
    const AnimationPlayback playback = stage.anims->PlayTrigger(stage.anims->animations[0]);
    stage.world.Frames(6);
    // The one-shot alone drives the object: the loop's y no longer moves.
    EXPECT_GT(stage.object.localPosition.x, 0.1f);
    // Sampled only after the one-shot has taken over, so the comparison six frames later is
    // between two moments without the loop.
    const float heldY = stage.object.localPosition.y;
    stage.world.Frames(6);
    EXPECT_FLOAT_EQ(stage.object.localPosition.y, heldY);
    stage.FramesUntilCompleted(playback);
    ASSERT_TRUE(playback.IsCompleted());
    // Two frames after a restart y is only about 0.03. A loop resumed from where it was
    // interrupted, near 0.2, would fail the check below.
    stage.world.Frames(2);
    // The loop came back from its start.
    EXPECT_LT(stage.object.localPosition.y, 0.1f);
}

TEST(UIAnimationsTest, ASecondOneShotReleasesEveryWaiterOfTheFirstAtOnce) {
    AnimWorld stage;
    const AnimationPlayback first = stage.anims->PlayTrigger(stage.pulse);
    stage.world.Frames();
    EXPECT_FALSE(first.IsCompleted());
    int released = 0;
    // The copy stands for the same run as `first`, so callbacks registered through it are released
    // when that run ends.
    AnimationPlayback waiter = first;
    waiter.OnCompleted([&] { ++released; });
    waiter.OnCompleted([&] { ++released; });
    const AnimationPlayback second = stage.anims->PlayTrigger(stage.appear);
    // No frame has run since the second PlayTrigger, so the callbacks must have been called inside
    // it.
    EXPECT_EQ(released, 2);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_TRUE(stage.anims->IsPlaying(stage.appear));
    EXPECT_FALSE(stage.anims->IsPlaying(stage.pulse));
}

TEST(UIAnimationsTest, AOneShotIsWatchedForItsLengthOverItsSpeed) {
    struct Case {
        float speed;
        float seconds;  // how long the 1 s clip is watched
    };
    // The expected time is length divided by speed: at 0.5 the 1 s clip takes 2 s, or 120 frames,
    // and at 2 it takes 30 frames.
    for (const Case c : {Case{1, 1}, Case{0.5f, 2}, Case{2, 0.5f}}) {
        SCOPED_TRACE(c.speed);
        AnimWorld stage;
        const AnimationPlayback playback = stage.anims->PlayTrigger(stage.pulse, c.speed);
        const int frames = stage.FramesUntilCompleted(playback);
        // Three frames of slack allow for the steps at the start and end of the watch; the closest
        // two cases are 30 frames apart, so they cannot be confused.
        EXPECT_NEAR(frames / 60.0f, c.seconds, 3 / 60.0f);
        EXPECT_EQ(stage.anims->playingIndex(), -1);
        EXPECT_FALSE(stage.anims->waitCoroutineRunning());
    }
}

TEST(UIAnimationsTest, AOneShotAskedForWhileDisabledStartsOnlyIfEnabledInTheSameFrame) {
    for (const bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame);
        AnimWorld stage({}, true, false);
        AnimationPlayback playback = stage.anims->PlayTrigger(stage.appear);
        // A request of this frame counts as playing.
        EXPECT_FALSE(playback.IsCompleted());
        int released = 0;
        playback.OnCompleted([&] { ++released; });
        // One frame between request and enabling is enough to make the request stale.
        if (!sameFrame) stage.world.Frames();
        stage.anims->SetEnabled(true);
        // Checked before another frame runs, so SetEnabled itself must decide whether the request
        // is started or dropped.
        EXPECT_EQ(playback.IsCompleted(), !sameFrame);
        // A stale request is dropped on enabling and its waiter released then.
        EXPECT_EQ(released, sameFrame ? 0 : 1);
        EXPECT_EQ(stage.anims->waitCoroutineRunning(), sameFrame);
        stage.world.Frames(3);
        EXPECT_EQ(playback.IsCompleted(), !sameFrame);
        // Three frames are 0.05 s, which brings x to about 0.1 if the clip started; a dropped
        // request leaves it at 0.
        EXPECT_EQ(stage.object.localPosition.x > 0.01f, sameFrame);
    }
}

TEST(UIAnimationsTest, WrongClipsAreLoggedAndGiveACompletedPlayback) {
    AnimWorld stage;
    AnimationPlayback looping = stage.anims->PlayTrigger(stage.idle);
    EXPECT_TRUE(stage.Logged("UIAnimations.PlayTrigger() can only be used to play non-looping animation, not idle"));
    EXPECT_TRUE(looping.IsCompleted());
    // The result tells a refused request from a clip that played out: both count as completed, but
    // only the latter gives true, as the await test shows.
    EXPECT_FALSE(looping.GetResult());
    AnimationPlayback stranger = stage.anims->PlayTrigger(Ramp("stranger", 1, false));
    EXPECT_TRUE(stage.Logged("UIAnimations Panel doesn't have animation clip stranger"));
    EXPECT_TRUE(stranger.IsCompleted());
    EXPECT_EQ(stage.anims->playingIndex(), -1);
    // A loop that is not among the clips plays nothing and logs nothing.
    const std::size_t logged = stage.world.engine.logger->Entries().size();
    stage.anims->SetLoopAnimation(Ramp("elsewhere", 1, true));
    stage.world.Frames(10);
    EXPECT_EQ(stage.world.engine.logger->Entries().size(), logged);
    EXPECT_FLOAT_EQ(stage.object.localPosition.y, 0);
}

TEST(UIAnimationsTest, AFailingCompletionCallbackIsLoggedAndSkipsTheLaterOnes) {
    AnimWorld stage;
    AnimationPlayback playback = stage.anims->PlayTrigger(stage.appear);
    std::vector<int> ran;
    playback.OnCompleted([&] { ran.push_back(1); });
    playback.OnCompleted([&] {
        ran.push_back(2);
        throw std::runtime_error("waiter broke");
    });
    playback.OnCompleted([&] { ran.push_back(3); });
    stage.FramesUntilCompleted(playback);
    stage.world.Frames();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(stage.Logged("waiter broke"));
    // The event was cleared first: the next one-shot's end calls none of them again.
    const AnimationPlayback next = stage.anims->PlayTrigger(stage.appear);
    stage.FramesUntilCompleted(next);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // A waiter that destroys the component ends the dispatch without touching it again.
    const AnimationPlayback doomed = stage.anims->PlayTrigger(stage.pulse);
    // The callback is registered through a temporary handle that is gone at the end of the
    // statement, so it has to be kept somewhere other than in the handle.
    AnimationPlayback(doomed).OnCompleted([&] { engine::core::DestroyNow(stage.anims); });
    // Starting another one-shot ends `doomed` and runs its callback, so the component is destroyed
    // while this very call is still on it.
    stage.anims->PlayTrigger(stage.appear);
    EXPECT_TRUE(doomed.IsCompleted());
    // The handle notices the destruction: its component reference turns false, and it reports
    // completion instead of leaving a waiter hanging.
    EXPECT_FALSE(doomed.animations);
    stage.world.Frames(3);
}

// The playback is taken by value and so lives in the coroutine's own frame, but `resumed` is a
// reference and must outlive the task.
korv::Task<bool> AwaitPlayback(AnimationPlayback playback, int& resumed) {
    const bool result = co_await playback;
    ++resumed;
    co_return result;
}

TEST(UIAnimationsTest, APlaybackIsAwaitedInAFlowAndSteppedAsARoutine) {
    AnimWorld stage;
    const AnimationPlayback playback = stage.anims->PlayTrigger(stage.appear);
    int resumed = 0;
    auto task = AwaitPlayback(playback, resumed);
    auto routine = std::make_shared<AnimationPlayback>(playback);
    std::shared_ptr<IRoutine> asRoutine = routine;
    // As a routine the playback asks to be stepped again while the clip runs, with an empty
    // current value, and returns false once it has completed.
    EXPECT_TRUE(asRoutine->MoveNext());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(asRoutine->Current()));
    EXPECT_FALSE(task.IsCompleted());
    stage.FramesUntilCompleted(playback);
    stage.world.Frames();
    EXPECT_EQ(resumed, 1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.GetResult());
    EXPECT_FALSE(asRoutine->MoveNext());
    // Stopping a playback halts the whole graph; the one-shot stays recorded as playing.
    AnimationPlayback halted = stage.anims->PlayTrigger(stage.pulse);
    halted.Stop();
    EXPECT_FALSE(stage.anims->animationGraph().IsPlaying());
    // Halting the graph does not count as completion, so waiters stay pending until
    // StopPlayTrigger clears the recorded one-shot.
    EXPECT_FALSE(halted.IsCompleted());
    stage.anims->StopPlayTrigger();
    EXPECT_TRUE(halted.IsCompleted());
    stage.world.Frames();
    // Disabling mid-play releases the waiters at once.
    const AnimationPlayback cut = stage.anims->PlayTrigger(stage.pulse);
    auto cutTask = AwaitPlayback(cut, resumed);
    stage.world.Frames(3);
    stage.anims->SetEnabled(false);
    // The counter is shared with the first task, so 2 means the second waiter resumed too, and it
    // did so within SetEnabled.
    EXPECT_EQ(resumed, 2);
    EXPECT_TRUE(cut.IsCompleted());
    EXPECT_FALSE(stage.anims->animationGraph().IsValid());
}

TEST(UIAnimationsTest, ReferencesPlayStopAndReset) {
    AnimWorld stage;
    std::vector<UIAnimationReference> references;
    stage.anims->PopulateReferences(references);
    ASSERT_EQ(references.size(), 3u);
    // References come in the order of the component's clips. These are references into the vector,
    // so it must not grow while they are in use.
    UIAnimationReference& appear = references[0];
    UIAnimationReference& idle = references[2];
    EXPECT_FLOAT_EQ(appear.length(), 0.5f);
    EXPECT_FLOAT_EQ(UIAnimationReference{}.length(), 0);
    EXPECT_FALSE(UIAnimationReference{}.IsValid());
    EXPECT_TRUE(UIAnimationReference{}.Play().IsCompleted());

    // A looping clip becomes the loop and its playback is already complete.
    EXPECT_TRUE(idle.Play().IsCompleted());
    EXPECT_EQ(stage.anims->loopAnimation(), stage.idle);
    EXPECT_TRUE(idle.IsPlaying());
    // With stopLooping the one-shot clears the loop first.
    const AnimationPlayback playing = appear.Play(true);
    EXPECT_EQ(stage.anims->loopAnimation(), nullptr);
    EXPECT_TRUE(appear.IsPlaying());
    appear.StopAndReset(true);
    EXPECT_FALSE(appear.IsPlaying());
    // No frame has run since Play, so 1 is not playback progress: resetting with true puts the
    // object at the clip's end value.
    EXPECT_FLOAT_EQ(stage.object.localPosition.x, 1);
    stage.world.Frames(2);
    EXPECT_TRUE(playing.IsCompleted());
    // Stopping a looping clip that is not the current loop does nothing.
    UIAnimationReference other{stage.anims, Ramp("other", 1, true)};
    idle.Play();
    other.Stop();
    EXPECT_EQ(stage.anims->loopAnimation(), stage.idle);
    idle.Stop();
    EXPECT_EQ(stage.anims->loopAnimation(), nullptr);
}

TEST(UIAnimationsTest, ACopyDrivesItsOwnObjectWithItsOwnGraph) {
    AnimWorld stage;
    stage.anims->SetLoopAnimation(stage.idle);
    const AnimationPlayback playing = stage.anims->PlayTrigger(stage.pulse);
    stage.world.Frames(3);
    engine::core::SceneObject& copy = engine::core::Instantiate(stage.object);
    stage.world.Frames();
    auto* copied = copy.Get<UIAnimations>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->animator.Get(), copy.Get<engine::anim::AnimationPlayer>());
    EXPECT_NE(copied->animationGraph(), stage.anims->animationGraph());
    EXPECT_EQ(copied->animations.size(), 3u);
    EXPECT_EQ(copied->loopAnimation(), stage.idle);
    // A copy takes over the clips and the loop but not the one-shot in progress.
    EXPECT_EQ(copied->playingIndex(), -1);
    // Disabling the copy leaves the original playing.
    copied->SetEnabled(false);
    EXPECT_TRUE(stage.anims->animationGraph().IsValid());
    EXPECT_FALSE(playing.IsCompleted());
}

// A screen-like holder of a clip reference, for the reference's file form.
class ReferenceHolder final : public engine::core::Component {
public:
    UIAnimationReference reference;
};
// Describing the member lets the content reader fill it from the "reference" field in the scene
// text below.
BOOST_DESCRIBE_STRUCT(ReferenceHolder, (), (reference))

TEST(UIAnimationsTest, ComponentsAndReferencesReadTheirClipsFromContent) {
    GuiWorld world;
    const ClipPtr pulse = Ramp("pulse", 1, false);
    const ClipPtr idle = Ramp("idle", 1, true);
    // Clips are looked up by guid through this hook, which must be set before the tree is read. An
    // unknown guid such as "gone" gives null.
    GuiContext::Current().clip = [&](const engine::content::AssetReference& asset) -> ClipPtr {
        return asset.guid == "p" ? pulse : asset.guid == "i" ? idle : nullptr;
    };
    auto& types = world.host().Types();
    RegisterGuiTypes(types);
    types.Component<ReferenceHolder>("ReferenceHolder");
    const auto read = engine::content::ReadTree(types, R"({"objects": [{"id": 1, "name": "Panel", "active": true, "components": [
        {"type": "UIAnimations", "id": 2, "fields": {"animationClips": [{"guid": "p"}, {"guid": "i"}, {"guid": "gone"}],
                                                      "loopAnimationClip": {"guid": "i"}, "additiveMixing": false}},
        {"type": "ReferenceHolder", "id": 3, "fields": {"reference": {"animations": {"ref": 2}, "clip": {"guid": "p"}}}}]}]})",
                                                "panel.scene", world.host().Table());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    world.Frames();
    ASSERT_EQ(read.roots.size(), 1u);
    auto* holder = read.roots[0]->Get<ReferenceHolder>();
    ASSERT_NE(holder, nullptr);
    UIAnimations* anims = holder->reference.animations.Get();
    ASSERT_NE(anims, nullptr);
    // The clip that could not be found keeps its place as a null entry, so the indices of the
    // others do not shift, and no warning is raised for it.
    EXPECT_EQ(anims->animations, (std::vector<ClipPtr>{pulse, idle, nullptr}));
    EXPECT_EQ(anims->loopAnimation(), idle);
    EXPECT_FALSE(anims->mixer().IsValid());
    EXPECT_EQ(holder->reference.clip, pulse);
    EXPECT_FALSE(holder->reference.Play().IsCompleted());
    // A copy's reference names the copy's component.
    auto& copy = engine::core::Instantiate(holder->Owner());
    world.Frames();
    EXPECT_EQ(copy.Get<ReferenceHolder>()->reference.animations.Get(), copy.Get<UIAnimations>());
    EXPECT_EQ(copy.Get<UIAnimations>()->animations.size(), 3u);
}

}  // namespace
}  // namespace tamrows::client::testing

namespace tamrows::client::testing {
namespace {

// An outside graph (a preview's) takes the object's player while bound, and the component's own
// graph takes it back when unbound.
TEST(UIAnimationsTest, AnOutsideGraphDrivesThePlayerWhileBoundAndTheOwnOneAfter) {
    AnimWorld stage({}, true, false);
    engine::anim::AnimationGraph own;
    EXPECT_FALSE(stage.anims->TryGetGraph(own)) << "no graph while disabled";
    // A failed TryGetGraph leaves the caller's graph invalid.
    EXPECT_FALSE(own.IsValid());
    stage.anims->SetEnabled(true);
    stage.world.Frames();
    ASSERT_TRUE(stage.anims->TryGetGraph(own));
    EXPECT_EQ(own, stage.anims->animationGraph());

    // The preview's graph moves the object along z, which no clip of the component touches.
    const engine::anim::AnimationGraph preview = engine::anim::AnimationGraph::Create("Preview");
    const auto ramp = Ramp("preview", 1, false, ClipProperty::PositionZ);
    const engine::anim::ClipPlayer clip = engine::anim::ClipPlayer::Create(preview, ramp);
    const engine::anim::GraphOutput bound = stage.anims->BoundExternalAnimation(preview);
    ASSERT_TRUE(bound.IsValid());
    EXPECT_TRUE(stage.anims->animator->enabled());
    bound.SetSource(clip);
    // The preview graph is advanced by hand, so half a second on the 1 s ramp gives exactly z =
    // 0.5 without any world frame.
    preview.Evaluate(0.5f);
    EXPECT_NEAR(stage.object.localPosition.z, 0.5f, 1e-4);

    stage.anims->UnboundExternalAnimation();
    // Were the preview still connected, this step would bring z to 0.75.
    preview.Evaluate(0.25f);
    EXPECT_NEAR(stage.object.localPosition.z, 0.5f, 1e-4) << "the preview no longer drives the player";
    EXPECT_TRUE(stage.anims->output().IsValid());
    // Unbinding does not end the preview graph, which still belongs to the test that created it.
    preview.Destroy();

    // Without a valid graph nothing is bound.
    EXPECT_FALSE(stage.anims->BoundExternalAnimation(engine::anim::AnimationGraph()).IsValid());
}

TEST(UIAnimationsTest, TheTemporaryAnimatorTakesTheObjectsPlayerOrAddsOne) {
    GuiWorld world;
    for (const bool hasPlayer : {true, false}) {
        engine::core::SceneObject& object = world.Object("Preview");
        engine::anim::AnimationPlayer* existing = hasPlayer ? &object.Add<engine::anim::AnimationPlayer>() : nullptr;
        auto& anims = object.Add<UIAnimations>();
        anims.SetEnabled(false);
        anims.AddTemporaryAnimator();
        ASSERT_NE(anims.animator.Get(), nullptr);
        if (existing != nullptr) {
            EXPECT_EQ(anims.animator.Get(), existing);
        }
        // The two components are the UIAnimations and its player; a second player beside an
        // existing one would make three.
        EXPECT_EQ(object.Components().size(), 2u) << "one player on the object";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
