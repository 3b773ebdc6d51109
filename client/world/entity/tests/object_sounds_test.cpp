/*
 * Drives object sounds and the idle action player through simulated frames and checks when clips
 * start, stop and change. Activation and deactivation sounds are looked for in the sound manager's
 * pool of world sources, loops and random picks on the source the object owns. The fixture keeps a
 * clock that advances with the frames, and expected times are compared with it within a few steps.
 * For the idle player, a recording slot stands behind the character animation hook, and the test
 * reads the times of its attach and release entries. Sound objects are configured while inactive,
 * because activation starts them.
 */
#include "client/world/entity/object_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/presentation/main_audio.h"
#include "client/presentation/presentation_services.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "client/world/entity/idle_action_player.h"
#include "client/world/tests/support/world.h"
#include "client/world/world_services.h"
#include "engine/core/object_table.h"

namespace tamrows::client {
namespace {

using engine::audio::Source;
using engine::core::SceneObject;

// The frame length in seconds. Anything timed can only be seen at a frame, so the tolerances below
// are multiples of it.
constexpr float kStep = 0.05f;

// A world with a sound manager (the test mixer, one world source "World" in its pool) that plays
// every world sound it is asked for, and a clip library.
struct SoundWorld {
    testing::World world;
    testing::ClipLibrary library;
    MainAudio* audio = nullptr;
    Source* managerSource = nullptr;
    float elapsed = 0;

    SoundWorld() {
        PresentationServices::Current().worldVisible = [](engine::math::Vector3, float) { return true; };
        SceneObject& holder = world.table().Create("MainAudio");
        // Inactive until the mixer and the source pool are filled, so that the manager wakes up
        // with both in place.
        holder.SetActive(false);
        audio = &holder.Add<MainAudio>();
        audio->mixer = engine::audio::Mixer::FromJson(testing::kTestMixer, "mixer");
        managerSource = &world.table().Create("World", &holder).Add<Source>();
        // The pool's source does not loop, so a looping source on an object shows that the object
        // set the flag on its own copy.
        managerSource->loop = false;
        audio->worldSounds.emplace_back(managerSource);
        holder.SetActive(true);
    }
    // A destructor's body runs before the members are destroyed, so the services are reset while
    // the world still exists.
    ~SoundWorld() { PresentationServices::Reset(); }

    // An inactive object at (4, 0, 2) with sounds; activate it to start them.
    ObjectSounds& Object() {
        SceneObject& object = world.table().Create("Fountain");
        object.SetActive(false);
        object.localPosition = {4, 0, 2};
        return object.Add<ObjectSounds>();
    }
    // The only way the tests advance time here, which keeps elapsed equal to the time given to the
    // world. The clock moves after the frame: something recorded during a frame carries the time
    // before it, while a check made after Step sees the time after it.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Frames(1, kStep);
            elapsed += kStep;
        }
    }
    // Whether a source of the manager's world pool plays the clip.
    bool ManagerPlays(const AssetReference<AudioClip>& clip) const {
        // The clip has to come from this fixture's library, as its loaded entry is dereferenced.
        // Sources are compared by clip data, and empty references or silent sources are passed
        // over.
        for (const auto& source : audio->worldSounds) {
            if (source && source->playing() && source->clip == library.Loaded(clip)->clip) return true;
        }
        return false;
    }
};

TEST(ObjectSounds, ActivationAndDeactivationSoundsAndTheLoopSource) {
    SoundWorld s;
    const auto on = s.library.Clip("on"), off = s.library.Clip("off"), loop = s.library.Clip("loop");
    ObjectSounds& sounds = s.Object();
    sounds.activationSound = on;
    sounds.deactivationSound = off;
    sounds.loopSound = loop;
    sounds.Owner().SetActive(true);
    s.Step();
    EXPECT_TRUE(s.ManagerPlays(on));
    EXPECT_FALSE(s.ManagerPlays(off));

    Source* source = sounds.worldSound();
    ASSERT_NE(source, nullptr) << "a copy of the manager's first world source";
    EXPECT_NE(source, s.managerSource);
    // The copy hangs under the object, which is why it sits at the object's (4, 0, 2) with no
    // position of its own being set here.
    EXPECT_EQ(source->Owner().Parent(), &sounds.Owner());
    EXPECT_EQ(source->Owner().Position(), (engine::math::Vector3{4, 0, 2}));
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->clip, s.library.Loaded(loop)->clip);
    EXPECT_TRUE(source->playing());

    sounds.Owner().SetActive(false);
    // Checked before any frame runs: the loop must not sound on for even one frame after the
    // deactivation.
    EXPECT_FALSE(source->playing()) << "stopped at once";
    s.Step();
    // The object is inactive by now, so its last sound has to come from the manager's pool and not
    // from the source it owns.
    EXPECT_TRUE(s.ManagerPlays(off));

    // Without a loop or a collection there is no source.
    ObjectSounds& plain = s.Object();
    plain.activationSound = on;
    plain.Owner().SetActive(true);
    EXPECT_EQ(plain.worldSound(), nullptr);
}

TEST(ObjectSounds, ALoopClipStillLoadingLeavesTheFirstEnablingSilent) {
    SoundWorld s;
    // A loader that answers only when told.
    korv::TaskCompletionSource<std::shared_ptr<void>> pending;
    const auto clip = std::make_shared<AudioClip>(engine::audio::Clip::FromSamples("loop", 1, 8000, std::vector<float>(8000, 0.0f)));
    // The loader hands out the task of the pending source for whatever is asked, so the clip
    // counts as loading until the test sets the result.
    AssetLoading::SetLoader([&](const korv::Guid&, std::type_index, bool) { return pending.GetTask(); });
    ObjectSounds& sounds = s.Object();
    sounds.loopSound = AssetReference<AudioClip>(korv::Guid::NewGuid());
    sounds.Owner().SetActive(true);
    // The source is there at once, before the clip; only its clip is filled in later.
    Source* source = sounds.worldSound();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, nullptr);
    s.Step();
    EXPECT_FALSE(source->playing()) << "started with no clip";
    pending.SetResult(std::static_pointer_cast<void>(clip));
    s.Step();
    // The late clip is put on the source that already exists, so the next enabling has nothing
    // left to wait for.
    EXPECT_EQ(source->clip, clip->clip);
    // Off and on again with no frame between: starting the source belongs to the enabling, so a
    // second one is needed to hear the clip that arrived late.
    sounds.Owner().SetActive(false);
    sounds.Owner().SetActive(true);
    s.Step();
    EXPECT_TRUE(source->playing()) << "heard from the next enabling";
    // The loader refers to a local of this test, so it is taken out before that local goes.
    AssetLoading::SetLoader({});
}

TEST(ObjectSounds, RandomSoundsWaitADrawFromTheDelayThenTheClipsLengthPlusANewDraw) {
    struct Case {
        std::string name;
        tamrows::FloatRange delay;
        // With a loop sound as well: only the random sounds play, on a looping source.
        bool withLoop = false;
    };
    const std::vector<Case> cases = {
        {"a fixed pause", {2, 2}}, {"a drawn pause", {1, 3}}, {"a loop sound as well", {2, 2}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundWorld s;
        // Two clips of 1 s that never repeat one after the other, so each play changes the clip.
        auto collection = std::make_shared<configs::SoundCollection>();
        collection->collection.entries = {{s.library.Clip("a", 1), 1}, {s.library.Clip("b", 1), 1}};
        ObjectSounds& sounds = s.Object();
        sounds.randomSounds = collection;
        sounds.loopDelay = c.delay;
        if (c.withLoop) sounds.loopSound = s.library.Clip("loop", 1);
        sounds.Owner().SetActive(true);
        Source* source = sounds.worldSound();
        ASSERT_NE(source, nullptr);
        // The loop flag follows the presence of a loop sound, even though the loop clip itself is
        // not what plays.
        EXPECT_EQ(source->loop, c.withLoop);
        s.Step();
        EXPECT_FALSE(source->playing()) << "nothing before the first pause";

        std::vector<float> plays;
        // Runs until the clock reaches the given time, which is a point on the clock and not a
        // duration. A play is noticed as a change of the source's clip, so it depends on the two
        // clips alternating. The clip present at the start is the baseline and does not count as a
        // play.
        const auto run = [&](float seconds) {
            const void* last = source->clip.get();
            while (s.elapsed < seconds) {
                s.Step();
                if (source->clip.get() != last) {
                    last = source->clip.get();
                    EXPECT_TRUE(source->playing());
                    plays.push_back(s.elapsed);
                }
            }
        };
        const bool drawn = c.delay.max > c.delay.min;
        // With the fixed pause the plays fall near 2, 5 and 8 seconds, so 9.5 leaves room for the
        // two that are required. With drawn pauses the slowest run is 3, 7, 11, 15, 19 and so on,
        // which still gives five well before 30.
        run(drawn ? 30.0f : 9.5f);
        ASSERT_GE(plays.size(), drawn ? 5u : 2u);
        EXPECT_GE(plays[0], c.delay.min - kStep);
        EXPECT_LE(plays[0], c.delay.max + kStep);
        // The last play's time is at least as long as every gap before it, so it serves as a
        // starting value for the minimum.
        float shortest = plays.back(), longest = 0;
        for (std::size_t i = 1; i < plays.size(); ++i) {
            // A gap is the clip's 1 second plus a pause. For the fixed pause of 2 that is 3
            // seconds, accepted from 2.95 to 3.1 because the clip's end and the next start are
            // each noticed at a frame.
            EXPECT_GE(plays[i] - plays[i - 1], 1 + c.delay.min - kStep);
            EXPECT_LE(plays[i] - plays[i - 1], 1 + c.delay.max + 2 * kStep);
            shortest = std::min(shortest, plays[i] - plays[i - 1]);
            longest = std::max(longest, plays[i] - plays[i - 1]);
        }
        // Each pause is a new draw, not the first one again.
        if (drawn) {
            // If one draw were used over and over, the gaps would differ by frame rounding alone.
            // A spread above four steps, 0.2 seconds, needs different draws.
            EXPECT_GT(longest - shortest, 4 * kStep);
        }

        // Disabling stops the source at once; enabling starts over with a first pause.
        sounds.Owner().SetActive(false);
        EXPECT_FALSE(source->playing());
        sounds.Owner().SetActive(true);
        const float enabledAt = s.elapsed;
        plays.clear();
        // The limit is counted from the enabling, since the clock is not reset. The longest first
        // pause plus half a second is enough for one play.
        run(enabledAt + c.delay.max + 0.5f);
        ASSERT_FALSE(plays.empty());
        // Had the earlier wait been resumed, the play could come sooner than the smallest pause.
        EXPECT_GE(plays[0] - enabledAt, c.delay.min - kStep);
    }
}

// A character animation that records what the idle player does with its slot.
class RecordingSlot final : public ICharacterAnimationSlot {
public:
    std::shared_ptr<engine::anim::Clip> clip = std::make_shared<engine::anim::Clip>();
    engine::anim::AnimationGraph animationGraph = engine::anim::AnimationGraph::Create("Character");
    std::vector<std::string> log;
    // Points at the fixture's clock. It must be set before the slot is used, because each logged
    // entry reads through it.
    const float* clock = nullptr;
    bool footPlacement = false;

    // Only the idle action has a clip, so a request for another kind gets nothing to play.
    std::shared_ptr<const engine::anim::Clip> ResolveClip(configs::CharacterAnimationType type) override {
        return type == configs::CharacterAnimationType::IdleAction ? clip : nullptr;
    }
    engine::anim::AnimationGraph graph() const override { return animationGraph; }
    // The expectations run on each attach, so every action in the long run is checked, not just
    // the first: the right clip, blended in rather than instant, and not interruptible.
    void Attach(const engine::anim::ClipPlayer& player, bool instant, bool interruptible) override {
        footPlacement = player.FootPlacement();
        EXPECT_EQ(player.GetClip(), clip.get());
        EXPECT_FALSE(instant);
        EXPECT_FALSE(interruptible);
        Note("attach");
    }
    void Release() override { Note("release"); }
    AnimationData ResolveAnimation(configs::CharacterAnimationType) override { return {}; }
    std::shared_ptr<const engine::anim::Clip> ClipOf(const std::string&) override { return nullptr; }
    float time() const override { return 0; }
    SceneObject* AddProp(const SceneObject&, bool, ObstacleEffectType, std::int32_t) override { return nullptr; }
    void RemoveAllProps() override {}
    void SuppressEvents(bool) override {}
    void HideShadow() override {}
    void FinishCurrent(bool) override {}
    void Note(const char* what) { log.push_back(std::string(what) + "@" + std::to_string(*clock)); }
    // Reads the times back from the log: an entry counts when it begins with the word, and the
    // number is what follows the @ sign. The match is by prefix, so no logged word may begin with
    // another.
    std::vector<float> Times(const char* what) const {
        std::vector<float> times;
        for (const std::string& entry : log) {
            if (entry.rfind(what, 0) == 0) times.push_back(std::stof(entry.substr(entry.find('@') + 1)));
        }
        return times;
    }
};

TEST(IdleActionPlayer, PlaysTheIdleActionEveryTenToTwentySecondsAndReleasesTheSlot) {
    SoundWorld s;
    const auto slot = std::make_shared<RecordingSlot>();
    slot->clip->length = 2;
    slot->clock = &s.elapsed;
    // Installed before the player is added, and the slot is shared with the hook, so the test and
    // the player look at the same object.
    WorldServices::Current().characterAnimation = [slot](SceneObject&) { return slot; };
    SceneObject& object = s.world.table().Create("Helper");
    object.Add<IdleActionPlayer>();
    while (s.elapsed < 70) s.Step();

    const std::vector<float> attached = slot->Times("attach"), released = slot->Times("release");
    // The slowest cycle is a wait of 20 seconds and a clip of 2. Attaches then fall near 20, 42
    // and 64, so 70 seconds hold at least three.
    ASSERT_GE(attached.size(), 3u);
    EXPECT_TRUE(slot->footPlacement);
    // The last action may still be playing when the run stops, so one release may be outstanding.
    ASSERT_GE(released.size(), attached.size() - 1);
    // Waits are measured from the end of the previous action; the first one is measured from the
    // start of the clock.
    float idleSince = 0;
    for (std::size_t i = 0; i < attached.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(attached[i] - idleSince, 10 - kStep);
        EXPECT_LE(attached[i] - idleSince, 20 + 2 * kStep);
        if (i >= released.size()) break;
        EXPECT_NEAR(released[i] - attached[i], 2, 2 * kStep) << "released after the clip's length";
        idleSince = released[i];
    }

    // Stopped in the middle of an action: the slot is released at once.
    while (slot->Times("attach").size() == slot->Times("release").size()) s.Step();
    // The loop above stops once an attach has no release yet, which means that an action is
    // running now.
    const std::size_t releases = slot->Times("release").size();
    object.SetActive(false);
    // Exactly one more release, and without a frame in between, so it has to come from the
    // deactivation itself.
    EXPECT_EQ(slot->Times("release").size(), releases + 1);
}

TEST(IdleActionPlayer, WithoutACharacterAnimationItOnlyWaits) {
    SoundWorld s;
    SceneObject& object = s.world.table().Create("Statue");
    IdleActionPlayer& player = object.Add<IdleActionPlayer>();
    while (s.elapsed < 25) s.Step();
    // The 25 seconds are longer than the longest wait of 20, so the player has come to a point
    // where it wanted to act and found no slot.
    EXPECT_TRUE(player.ActiveAndEnabled());
    EXPECT_FALSE(s.world.Logged("IdleActionPlayer")) << "no failure on the way";
}

}  // namespace
}  // namespace tamrows::client
