/*
 * Drives the sound manager in a headless world and reads the result back from mixer parameters,
 * group levels and source states. Time advances by stepping frames at sixty per second, so clip
 * lengths and frame counts belong together. Most tests share a manager built in code whose
 * visibility and loading answers come from two fixture flags. The last two read the manager from
 * scene JSON instead, with a good mixer and with broken ones. Clips are silent and come from a
 * library whose loads finish at once, so many checks can follow a play directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "client/presentation/audio_utils.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_assets.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/world/audio_collections.h"

namespace tamrows::client {
namespace {

using engine::audio::Source;

class MainAudioTest : public testing::PresentationWorld {
protected:
    // Both answers are read from the fixture's flags at the time of the call, so a test can flip
    // them after the manager exists. The base destructor resets these slots, which drops the
    // captured pointers.
    void SetUp() override {
        audio = &testing::AddMainAudio(world);
        PresentationServices::Current().worldVisible = [this](engine::math::Vector3, float) { return visible; };
        PresentationServices::Current().sceneLoading = [this] { return loading; };
    }
    int PlayingWorldSources() const {
        int playing = 0;
        for (const auto& source : audio->worldSounds) playing += source && source->playing();
        return playing;
    }
    float Parameter(const char* name) const { return *audio->mixer->Parameter(name); }

    MainAudio* audio = nullptr;
    bool visible = true;
    bool loading = false;
};

TEST_F(MainAudioTest, WorldSnapshotWeightsFollowCloudCoverAndDistance) {
    struct Case {
        float cloud, distance;
        std::array<float, 3> weights;
    };
    // The weights stand for near, far and clouds. Cover 40 gives clouds nothing, 65 half and 90
    // all; distance splits the rest, so 65 at distance 30 puts the other half wholly on far, while
    // 40 at 15 shares evenly between near and far. Each case differs from the one before it, so a
    // transition starts, and {0, 0} stays last because the call after the loop repeats it.
    const Case cases[] = {{65, 30, {0, 0.5f, 0.5f}}, {40, 15, {0.5f, 0.5f, 0}}, {90, 0, {0, 0, 1}}, {0, 0, {1, 0, 0}}};
    for (const Case& c : cases) {
        audio->UpdateWorldSnapshot(c.cloud, c.distance);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(audio->worldWeights[i], c.weights[i]) << c.cloud << " " << c.distance << " " << i;
        EXPECT_TRUE(audio->mixer->Transitioning()) << "a one-second transition starts";
        world.Frames(61);
        EXPECT_FALSE(audio->mixer->Transitioning()) << "it is over after a second";
    }
    // The same inputs again start nothing.
    audio->UpdateWorldSnapshot(0, 0);
    EXPECT_FALSE(audio->mixer->Transitioning());
}

TEST_F(MainAudioTest, AModeChangeDuringAJingleAppliesWhenItEnds) {
    // Half a second is thirty frames: the jingle still runs after the first five and is over after
    // forty more.
    const auto jingle = Clip("jingle", 0.5);
    audio->PlayJingle(jingle);
    EXPECT_TRUE(audio->modeLocked);
    audio->SetMode(AudioMode::FullscreenUi);
    world.Frames(5);
    audio->UpdateWorldSnapshot(65, 30);
    EXPECT_EQ(audio->worldWeights, (std::array<float, 3>{}));  // locked: no blend
    world.Frames(40);
    EXPECT_FALSE(audio->modeLocked);
    EXPECT_EQ(audio->mode, static_cast<std::int32_t>(AudioMode::FullscreenUi));
    // The full-screen snapshot applied at the end: the world group went quiet.
    world.Frames(70);
    // The test mixer's uiSnapshot puts the world group at -80, and seventy frames are enough for
    // the transition to arrive there.
    EXPECT_FLOAT_EQ(audio->mixer->FindGroup("world")->current, -80);
}

TEST_F(MainAudioTest, ANinthAudibleWorldSoundIsDroppedWhenAllEightPlay) {
    // No frame passes in the loop and the clip is long, so no source becomes free for the ninth
    // play.
    const auto clip = Loaded(Clip("step", 5));
    for (int i = 0; i < 9; ++i) audio->PlayWorld({0, 0, 0}, clip, 1, 1, true, false);
    EXPECT_EQ(PlayingWorldSources(), 8);
    EXPECT_EQ(audio->worldSounds.size(), 8u) << "the pool grew by copies of its first source";
    // If a group name were still set on the source, the expression would give an empty string and
    // fail, so this also checks that the copy is routed through its output pointer.
    EXPECT_EQ(audio->worldSounds.back()->outputGroup.empty() ? audio->worldSounds.back()->output->name : "", "worldAudible");
}

TEST_F(MainAudioTest, WorldSoundsAreDroppedOutsideTheViewOutsideTheWorldModeDuringAJingleOrALoad) {
    const auto clip = Loaded(Clip("step", 5));
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"outside the view", [&] { visible = false; }},
        {"non-world mode", [&] { audio->SetMode(AudioMode::Loading); }},
        {"jingle", [&] { audio->PlayJingle(Clip("jingle", 3)); }},
        {"scene load", [&] { loading = true; }},
    };
    // Each case breaks one condition and expects silence, then everything is put back so that the
    // next case is judged alone.
    for (const Case& c : cases) {
        c.arrange();
        audio->PlayWorld({0, 0, 0}, clip, 1, 1, false, false);
        EXPECT_EQ(PlayingWorldSources(), 0) << c.name;
        visible = true;
        loading = false;
        // Cleared by hand because no frame runs to end the jingle, and before SetMode because a
        // mode set under the lock waits for the jingle's end.
        audio->modeLocked = false;
        audio->SetMode(AudioMode::World);
    }
    // The call is the same as in the loop, which shows that the zero counts came from the broken
    // conditions and not from the clip or the arguments.
    audio->PlayWorld({0, 0, 0}, clip, 1, 1, false, false);
    EXPECT_EQ(PlayingWorldSources(), 1) << "with every condition met it plays";
}

TEST_F(MainAudioTest, WithSoundOffNoUiWorldOrRandomSoundStartsButMusicKeepsItsSwitch) {
    audio->SetAudioControl(false, MainAudio::VolumeControl::Sound);
    const auto reference = Clip("click");
    const auto clip = Loaded(reference);
    EXPECT_EQ(audio->PlayUi(clip, false, false), nullptr);
    audio->PlayWorld({0, 0, 0}, clip, 1, 1, false, false);
    audio->PlayRandom(clip, configs::SoundCollection(), false);
    EXPECT_EQ(PlayingWorldSources(), 0);
    EXPECT_FALSE(audio->randomSource->playing());
    EXPECT_FALSE(audio->ui.front()->playing());
    const auto music = Clip("theme", 10);
    audio->SetMusic(music);
    world.Frames(3);
    EXPECT_TRUE(audio->music->playing());
    // A source holds the engine clip inside the AudioClip, so identity is compared on that inner
    // pointer.
    EXPECT_EQ(audio->music->clip, Loaded(music)->clip);
}

TEST_F(MainAudioTest, ClearingTheOverrideFadesBackToTheCurrentMusicAndTheSameMusicTwiceDoesNothing) {
    const auto theme = Clip("theme", 30);
    const auto boss = Clip("boss", 30);
    audio->SetMusic(theme);
    world.Frames(70);
    ASSERT_EQ(audio->music->clip, Loaded(theme)->clip);
    ASSERT_FLOAT_EQ(audio->music->volume(), 1);
    // The library counts each load request, so an unchanged number shows that the second SetMusic
    // did not even ask for the clip.
    const int before = loads;
    audio->SetMusic(theme);
    EXPECT_EQ(loads, before) << "setting the same music twice does nothing";
    audio->SetMusicOverride(boss);
    world.Frames(140);
    ASSERT_EQ(audio->music->clip, Loaded(boss)->clip);
    audio->SetMusicOverride({});
    float last = audio->music->volume();
    std::optional<float> volumeAtSwitch;
    for (int frame = 0; frame < 140; ++frame) {
        world.Frames(1);
        const float volume = audio->music->volume();
        if (audio->music->clip == Loaded(boss)->clip) {
            // While the override is still the source's clip, its volume may hold or fall from
            // frame to frame but not rise.
            EXPECT_LE(volume, last) << "the override fades out";
        } else if (!volumeAtSwitch) {
            volumeAtSwitch = volume;
        }
        last = volume;
    }
    ASSERT_TRUE(volumeAtSwitch) << "the current music came back";
    EXPECT_EQ(audio->music->clip, Loaded(theme)->clip);
    EXPECT_LT(*volumeAtSwitch, 0.05f) << "it starts from silence";
    EXPECT_FLOAT_EQ(audio->music->volume(), 1) << "and the music fades back in";
}

TEST_F(MainAudioTest, MusicVolumeFallsByAtMostOneHundredDecibelsPerSecondOfFrameTime) {
    ASSERT_FLOAT_EQ(Parameter("MusicVolume"), 0);
    audio->SetAudioControl(false, MainAudio::VolumeControl::Music);
    EXPECT_FALSE(audio->soundOff) << "music has its own switch";
    for (int frame = 1; frame <= 60; ++frame) {
        world.Frames(1);
        // This bounds the speed of the fall: after 30 frames the value must still be at least -50,
        // with 0.01 allowed for rounding.
        EXPECT_GE(Parameter("MusicVolume"), -100.0f * frame / 60 - 0.01f) << frame;
    }
    EXPECT_LT(Parameter("MusicVolume"), -99.9f);
    world.Frames(1);
    // Sixty small float steps may stop a hair short of the target, so the exact comparison waits
    // one frame more.
    EXPECT_EQ(Parameter("MusicVolume"), -100) << "it ends on the target";
}

TEST_F(MainAudioTest, AMuteStateChangeToUnmutedReappliesTheVolumes) {
    // Both volumes are forced down while their switches stay on, so a re-apply shows up as a
    // return to 0.
    audio->mixer->SetParameter("MusicVolume", -100);
    audio->mixer->SetParameter("SoundVolume", -100);
    // The headless host runs on a null device whose mute and configuration events can be scripted.
    // The reference cast throws if the host uses another device.
    auto& device = dynamic_cast<engine::audio::NullDevice&>(world.host().AudioDevice());
    device.ScriptMute(true);
    world.Frames(2);
    EXPECT_TRUE(Logged("Audio mute state changed changed, muted = True"));
    EXPECT_FLOAT_EQ(Parameter("MusicVolume"), -100) << "muting re-applies nothing";
    device.ScriptMute(false);
    world.Frames(2);
    EXPECT_TRUE(Logged("Audio mute state changed changed, muted = False"));
    // Going from -100 to 0 within two frames shows that a rise is not held to the rate of the
    // fall, which would allow only about 3.3 decibels.
    EXPECT_FLOAT_EQ(Parameter("MusicVolume"), 0);
    EXPECT_FLOAT_EQ(Parameter("SoundVolume"), 0);
    device.ScriptConfigurationChange(true);
    world.Frames(2);
    EXPECT_TRUE(Logged("Audio configuration changed, deviceWasChanged = True"));
}

TEST_F(MainAudioTest, AFailedClipLoadEndsOnlyThatPlay) {
    auto task = audio->PlayUi(FailingClip(), false, false);
    // The library's loader hands back a failed task that is already finished, so the play
    // completes without a frame. The error becomes a null result instead of an exception from
    // GetResult.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), nullptr);
    audio->SetScreenSounds(FailingClip());
    world.Frames(3);
    EXPECT_FALSE(audio->screenSounds->playing()) << "a failed loop leaves the source silent";
    auto next = audio->PlayUi(Clip("click"), false, false);
    ASSERT_TRUE(next.IsCompleted());
    EXPECT_NE(next.GetResult(), nullptr) << "later plays go on";
}

TEST_F(MainAudioTest, APoolSourceDestroyedWithItsSceneLeavesThePool) {
    const auto clip = Loaded(Clip("click", 5));
    ASSERT_NE(audio->PlayUi(clip, false, false), nullptr);
    Source* second = audio->PlayUi(clip, false, false);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(audio->ui.size(), 2u);
    engine::core::Destroy(&second->Owner());
    world.Frames(1);
    Source* third = audio->PlayUi(clip, false, false);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(audio->ui.size(), 2u) << "the dead source left, a fresh copy took its place";
    // The size alone could hide a dead handle, so the last slot is tested too.
    EXPECT_TRUE(audio->ui.back());
}

TEST_F(MainAudioTest, AudioUtilsReachTheManagerAndTheScreenSlots) {
    AudioUtils::InstallServices();
    const auto click = Clip("click");
    EXPECT_TRUE(GuiServices::Current().mainAudioExists());
    GuiServices::Current().playUiClip(click.guid());
    EXPECT_TRUE(audio->IsPlayingUi(Loaded(click)));
    GuiServices::Current().setAudioMode(AudioMode::Loading);
    EXPECT_EQ(audio->mode, static_cast<std::int32_t>(AudioMode::Loading));
    PresentationContent content;
    content.cashPurchase = Clip("cash");
    PresentationServices::Current().globalContent = [&content]() -> const PresentationContent& { return content; };
    UserGlobal::Screens().playCashPurchase();
    EXPECT_TRUE(audio->IsPlayingUi(Loaded(content.cashPurchase)));
}

// A sound manager authored in a scene file: its mixer inline, its sources routed to the groups they
// name once it is created; a group the mixer does not have is named in a warning and that source
// plays straight to the output.
class AuthoredMainAudioTest : public testing::PresentationWorld {};

TEST_F(AuthoredMainAudioTest, TheSceneFilesMixerAndTheSourcesOutputGroupsAreTakenOnCreation) {
    engine::content::ContentTypes types;
    engine::audio::RegisterComponentTypes(types);
    RegisterPresentationTypes(types);
    const std::string mixer = testing::kTestMixer;
    // The refs 11, 21 and 31 name source components declared further down the same text, so
    // references may point forward. The mixer JSON is spliced in unquoted, as an object.
    const std::string scene = R"({"objects": [{"id": 1, "name": "Audio", "components": [{"type": "MainAudio", "id": 2,
        "fields": {"mixer": )" + mixer + R"(, "music": {"ref": 11}, "ui": [{"ref": 21}], "worldSounds": [{"ref": 31}]}}],
      "children": [
        {"id": 10, "name": "Music", "components": [{"type": "Source", "id": 11, "fields": {"output": "music", "loop": true}}]},
        {"id": 20, "name": "Ui", "components": [{"type": "Source", "id": 21, "fields": {"output": "nowhere"}}]},
        {"id": 30, "name": "World", "components": [{"type": "Source", "id": 31, "fields": {}}]}]}]})";
    const auto read = engine::content::ReadTree(types, scene, "audio.scene", world.host().Table());
    // The streamed front() is evaluated only when the check fails, so an empty list is never read.
    // The unknown output group does not count as a reading error; it shows up in the log instead.
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    ASSERT_EQ(read.roots.size(), 1u);
    MainAudio* audio = read.roots.front()->Get<MainAudio>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(MainAudio::Instance(), audio);
    ASSERT_TRUE(audio->mixer);
    EXPECT_NE(audio->mixer->FindSnapshot("loadingSnapsnot"), nullptr);
    ASSERT_NE(audio->music.Get(), nullptr);
    EXPECT_EQ(audio->music->output, audio->mixer->FindGroup("music"));
    EXPECT_EQ(audio->ui.front()->output, nullptr);
    EXPECT_TRUE(Logged("[MainAudio] Ui: ")) << "the unknown group is named";
    EXPECT_EQ(audio->worldSounds.front()->output, nullptr) << "a source naming no group is left alone";
    // Sound and music start on: the profile flags are not set.
    EXPECT_FLOAT_EQ(*audio->mixer->Parameter("MusicVolume"), 0);
    engine::core::Destroy(read.roots.front());
    world.Frames(1);
}

TEST(AuthoredMixerTest, ABrokenMixerWarnsWithItsFieldAndKeepsTheDefault) {
    engine::content::ContentTypes types;
    engine::audio::RegisterComponentTypes(types);
    RegisterPresentationTypes(types);
    engine::core::ObjectTable table;
    // One value is not an object; the other is an object with a lone group and no parameters or
    // snapshots. Either way the tree is still built, with one warning and an empty mixer.
    for (const char* mixer : {R"("not an object")", R"({"groups": [{"name": "music"}]})"}) {
        const std::string scene = std::string(R"({"objects": [{"id": 1, "name": "Audio", "active": false, "components":
            [{"type": "MainAudio", "id": 2, "fields": {"mixer": )") + mixer + "}}]}]}";
        const auto read = engine::content::ReadTree(types, scene, "audio.scene", table);
        ASSERT_EQ(read.warnings.size(), 1u) << mixer;
        EXPECT_NE(read.warnings.front().find("mixer"), std::string::npos) << read.warnings.front();
        EXPECT_FALSE(read.roots.front()->Get<MainAudio>()->mixer) << mixer;
    }
}

}  // namespace
}  // namespace tamrows::client
