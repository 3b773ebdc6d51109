/*
 * Drives a character's animation through attaches, state changes, a rebuild and shadow fades, and
 * checks the mixer weights and the resulting pose. Each test builds a CharacterWorld, registers
 * its clips and sets up extra states or a shadow before Spawn, then steps frames of 1/60 s. Test
 * clips hold the bone's x at a fixed value, so PoseNow shows which clips are blended in. Inputs 0
 * and 1 of the mixer carry the two actions that cross-fade, and input 2 carries the idle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters_base/motion/character_animation.h"
#include "client/characters_base/motion/character_shadow.h"
#include "client/characters_base/motion/tests/support/character_world.h"
#include "client/presentation/presentation_services.h"
#include "client/world/world_services.h"

namespace tamrows::client {
namespace {

using configs::CharacterAnimationType;
using engine::anim::ClipPlayer;
using testing::CharacterWorld;

// The player is made in the graph the character has at this moment, so call this after Spawn, and
// again after a Refresh, which replaces the graph. The clip must have been registered through Clip
// before, since at() throws for an unknown name.
ClipPlayer PlayerOf(CharacterWorld& c, const std::string& clip) {
    return ClipPlayer::Create(c.animation->graph(), c.clips.at(clip));
}

// Gives the character the extra state "Sleep" with its own idle clip "sleeping".
void AddSleepState(CharacterWorld& c) {
    CharacterAnimation::State sleep;
    sleep.name = "Sleep";
    // The arguments are the bone's x (5) and then the length (1 s), looping. A pose of 5 would
    // therefore betray the sleeping idle, where the base idle gives 0.
    sleep.idle = c.Clip("sleeping", 5, 1, true);
    c.animation->extraStates.push_back(sleep);
}

// The mixer's three weights, idle last.
std::vector<float> MixerWeights(const CharacterAnimation& animation) {
    return {animation.mixer().Weight(0), animation.mixer().Weight(1), animation.mixer().Weight(2)};
}

TEST(CharacterAnimation, TwoQuickAttachesReplaceTheWeakerInputSoTheNewestFadesInOverTheOneFadingOut) {
    CharacterWorld c;
    c.Clip("a", 1);
    c.Clip("b", 2);
    c.Clip("c", 3);
    c.Spawn();
    CharacterAnimation& anim = *c.animation;
    ASSERT_TRUE(anim.graph().IsValid());
    EXPECT_TRUE(anim.isIdle());
    EXPECT_EQ(MixerWeights(anim), (std::vector<float>{0, 0, 1}));

    const ClipPlayer a = PlayerOf(c, "a");
    anim.Attach(a, false, false);
    // Six frames are 0.1 s, half of the fade, so a full fade takes about 12 frames.
    c.w.world.Frames(6);  // a at 0.5
    const ClipPlayer b = PlayerOf(c, "b");
    anim.Attach(b, false, false);
    EXPECT_EQ(anim.activeAnim(), 1) << "input 1 was the weaker";
    c.w.world.Frames(2);  // a fading out, b fading in
    // The rest of the test depends on a still outweighing b here. After only two frames of
    // cross-fade b has not caught up, which makes b the input to be replaced.
    ASSERT_GT(anim.weight0(), anim.weight1());
    const ClipPlayer third = PlayerOf(c, "c");
    anim.Attach(third, false, false);

    // ClipPlayer acts as a handle: the test's own copy turns invalid once the character destroys
    // the player behind it.
    EXPECT_FALSE(b.IsValid()) << "b, the weaker, gives way";
    EXPECT_EQ(anim.anim0(), a) << "a, fading out, stays";
    EXPECT_EQ(anim.anim1(), third);
    EXPECT_EQ(anim.weight1(), 0) << "the newest starts from nothing";
    const float aWeight = anim.weight0();
    c.w.world.Frames(1);
    EXPECT_LT(anim.weight0(), aWeight) << "a goes on fading out";
    EXPECT_GT(anim.weight1(), 0) << "the newest fades in";
    const std::vector<float> weights = MixerWeights(anim);
    EXPECT_FLOAT_EQ(weights[0] + weights[1] + weights[2], 1) << "the idle input takes the rest";
    // Twenty frames are more than the 12 a fade needs. With a and the idle at weight 0, the pose
    // is 3 * 1 = 3; any remainder of a (1) or the idle (0) would pull it below 3.
    c.w.world.Frames(20);
    EXPECT_FLOAT_EQ(c.PoseNow(), 3) << "after the cross-fade only the newest clip shows";
}

TEST(CharacterAnimation, AnInstantAttachShowsTheClipAtFullWeightInTheSameFrameAndSilencesTheOtherInput) {
    CharacterWorld c;
    c.Clip("a", 1);
    c.Clip("b", 2);
    c.Spawn();
    CharacterAnimation& anim = *c.animation;
    anim.Attach(PlayerOf(c, "a"), false, false);
    // Eight frames leave a partly faded in, so the instant attach has to cut off an unfinished
    // fade and not just a settled input.
    c.w.world.Frames(8);
    anim.Attach(PlayerOf(c, "b"), true, true);
    EXPECT_EQ(MixerWeights(anim), (std::vector<float>{0, 1, 0}));
    // The pose is read without another frame: 0 * 1 + 1 * 2 + 0 * 0 = 2.
    EXPECT_FLOAT_EQ(c.PoseNow(), 2);
    EXPECT_TRUE(anim.canInterruptByChatter());

    // Finishing at once puts the idle back at full weight in the same frame.
    anim.FinishCurrent(true);
    EXPECT_EQ(MixerWeights(anim), (std::vector<float>{0, 0, 1}));
    EXPECT_FLOAT_EQ(c.PoseNow(), 0);
}

TEST(CharacterAnimation, SetStateChangesTheIdleOnlyForAnotherStateAndAnUnknownNameGoesBackToTheBase) {
    CharacterWorld c;
    AddSleepState(c);
    c.Spawn();
    CharacterAnimation& anim = *c.animation;

    struct Case {
        std::optional<std::string> name;
        const char* idleClip;
        bool newIdlePlayer;
    };
    // The order matters, because each case starts from the state the one before it left. "Awake"
    // leaves Sleep and so needs a new idle player, while the empty name after it finds the base
    // state already current and keeps the player.
    const Case cases[] = {
        {std::nullopt, "idle", false},  // already the base state
        {"Sleep", "sleeping", true},
        {"Sleep", "sleeping", false},  // the current state again: nothing happens
        {"Awake", "idle", true},       // no such state: the base state
        {"", "idle", false},
    };
    for (const Case& test : cases) {
        // A copy of the handle is kept so that, after SetState, it can tell whether the old player
        // was kept or destroyed.
        const ClipPlayer before = anim.idlePlayer();
        anim.SetState(test.name);
        SCOPED_TRACE(test.name.value_or("(none)"));
        EXPECT_EQ(anim.idlePlayer().GetClip()->name, test.idleClip);
        EXPECT_EQ(anim.idlePlayer() != before, test.newIdlePlayer);
        EXPECT_EQ(before.IsValid(), !test.newIdlePlayer) << "a replaced idle player is destroyed";
    }
    c.w.world.Frames(1);
    // The last case ended in the base state, whose idle holds x at 0; a leftover of the sleeping
    // clip would show up to 5.
    EXPECT_FLOAT_EQ(c.PoseNow(), 0);
}

TEST(CharacterAnimation, ResolveAnimationTakesTheStateThenItsOwnThenTheProviderAndElseTheIdleClip) {
    CharacterWorld c;
    c.Clip("stateChop", 1);
    c.Clip("ownChop", 2);
    c.Clip("sharedChop", 3);
    // The set is shared with the character by pointer, so entries changed here in the loop are
    // seen by the character without setting it up again.
    auto shared = std::make_shared<AnimationProvider>();
    shared->gender = configs::AvatarBody::Gender::Male;
    CharacterAnimation::State busy;
    busy.name = "Busy";
    c.animation->extraStates.push_back(busy);
    c.Spawn();
    CharacterAnimation& anim = *c.animation;

    struct Case {
        const char* state;
        bool stateHas, ownHas, providerHas;
        const char* clip;
    };
    // The third case has a state entry too, but "Busy" is not the current state, so its entry must
    // be passed over. In the last one nothing has a Chop and "Busy" has no idle of its own, so the
    // base idle clip answers.
    const Case cases[] = {
        {"Busy", true, true, true, "stateChop"}, {"Busy", false, true, true, "ownChop"}, {"", true, true, true, "ownChop"},
        {"", false, false, true, "sharedChop"},  {"Busy", false, false, false, "idle"},
    };
    for (const Case& test : cases) {
        anim.extraStates[0].animations.clear();
        anim.animations.clear();
        shared->allAnimations.clear();
        if (test.stateHas) anim.extraStates[0].animations.push_back(CharacterWorld::Entry(CharacterAnimationType::Chop, "stateChop"));
        if (test.ownHas) anim.animations.push_back(CharacterWorld::Entry(CharacterAnimationType::Chop, "ownChop"));
        if (test.providerHas) shared->allAnimations.push_back(CharacterWorld::Entry(CharacterAnimationType::Chop, "sharedChop"));
        anim.provider = shared;
        // From the first case to the second the state stays "Busy", yet the answer changes from
        // stateChop to ownChop: the lists are searched when a clip is asked for, not when the
        // state is set.
        anim.SetState(std::string(test.state));
        SCOPED_TRACE(test.clip);
        const std::shared_ptr<const engine::anim::Clip> clip = anim.ResolveClip(CharacterAnimationType::Chop);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, test.clip);
    }

    // The presentation hears the character's sound switch and its shared set's gender, from the
    // animation player's object or below it.
    anim.enableAnimationSound = false;
    // The lookup starts at the bone, a child of the character's object. The last case emptied the
    // shared set's entries but left it as the provider, so its gender, Male, still arrives, as the
    // number 1.
    const std::optional<CharacterSoundInfo> info = PresentationServices::Current().character(*c.bone);
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->enableAnimationSound);
    EXPECT_EQ(info->gender, 1);
    anim.SetMuted(true);
    ASSERT_NE(c.player->Owner().Get<AnimationEventHandler>(), nullptr);
    EXPECT_TRUE(c.player->Owner().Get<AnimationEventHandler>()->IsMuted);
}

TEST(CharacterAnimation, TheWorldsViewStateSwitchesTheCharactersStateAndItsSlotOutlivesTheComponent) {
    CharacterWorld c;
    AddSleepState(c);
    c.Spawn();
    WorldServices::Current().characterAnimationState(*c.entity, std::string("Sleep"));
    EXPECT_EQ(c.animation->currentStateName(), "Sleep");
    WorldServices::Current().characterAnimationState(*c.entity, std::nullopt);
    EXPECT_EQ(c.animation->currentStateName(), std::nullopt);

    EXPECT_EQ(c.entity->GetAnimation(), c.animation) << "the action scope finds it too";

    // The slot is held by shared pointer and so stays usable after the component is destroyed;
    // c.animation must not be used from that point on.
    const std::shared_ptr<ICharacterAnimationSlot> slot = WorldServices::Current().characterAnimation(c.entity->Owner());
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->graph().IsValid());
    engine::core::Destroy(c.animation);
    c.w.world.Frames(1);
    EXPECT_FALSE(slot->graph().IsValid());
    slot->Release();  // nothing left to release: no fault
    // A living character falls back to its idle clip for a type it lacks, but a slot whose
    // component is gone answers null, so callers have to check.
    EXPECT_EQ(slot->ResolveClip(CharacterAnimationType::Walk), nullptr);
}

TEST(CharacterAnimation, RefreshBuildsTheGraphAnewOnTheRebuiltBodyBackAtIdle) {
    CharacterWorld c;
    c.Clip("a", 1);
    c.Spawn();
    CharacterAnimation& anim = *c.animation;
    anim.Attach(PlayerOf(c, "a"), true, false);
    // This copy still refers to the old graph after Refresh, which lets the test see that it was
    // destroyed and not left behind.
    const engine::anim::AnimationGraph before = anim.graph();
    // The body is rebuilt: its bone is replaced by a new one of the same name.
    engine::core::Destroy(c.bone);
    c.w.world.Frames(1);
    // PoseNow reads c.bone, so it has to point to the new object. The x of 9 set next is a value
    // no clip here gives: a pose of 0 proves that the idle clip reached this bone.
    c.bone = &c.w.world.table().Create("Bone", &c.entity->Owner());
    c.bone->localPosition.x = 9;
    anim.Refresh();

    EXPECT_FALSE(before.IsValid()) << "the old graph is gone";
    EXPECT_TRUE(anim.graph().IsValid());
    EXPECT_TRUE(anim.isIdle());
    EXPECT_EQ(MixerWeights(anim), (std::vector<float>{0, 0, 1}));
    EXPECT_FLOAT_EQ(c.PoseNow(), 0) << "the idle clip drives the new bone";
}

TEST(CharacterAnimation, AHiddenShadowFadesOutAndComesBackAtItsAuthoredAlphaWithTheNextAction) {
    CharacterWorld c;
    c.Clip("a", 1);
    engine::core::SceneObject& shadowObject = c.w.world.table().Create("Shadow", &c.entity->Owner());
    CharacterShadow& shadow = shadowObject.Add<CharacterShadow>();
    // An authored alpha other than 1 tells a return to the authored value from a return to full
    // opacity.
    shadow.color.a = 0.6f;
    c.animation->shadow = &shadow;
    c.Spawn();
    CharacterAnimation& anim = *c.animation;
    c.w.world.Frames(1);
    EXPECT_FLOAT_EQ(shadow.color.a, 0.6f);

    anim.Attach(PlayerOf(c, "a"), false, false);
    anim.HideShadow();
    c.w.world.Frames(6);
    // Six frames take away 0.3, or 0.05 a frame, so the tolerance of 0.01 would catch a fade that
    // is one frame off.
    EXPECT_NEAR(shadow.color.a, 0.6f * 0.5f, 0.01f) << "halfway after 0.1 s";
    c.w.world.Frames(12);
    EXPECT_EQ(shadow.color.a, 0);
    // Here it is the end of the current action that brings the shadow back, with no call to show
    // it; 15 frames (0.25 s) cover the whole fade.
    anim.FinishCurrent(false);
    c.w.world.Frames(15);
    EXPECT_FLOAT_EQ(shadow.color.a, 0.6f);
}

}  // namespace
}  // namespace tamrows::client
