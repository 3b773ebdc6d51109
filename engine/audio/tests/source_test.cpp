#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/source.h"
#include "engine/audio/tests/support/audio_fixture.h"
#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"

namespace engine::audio {
namespace {

constexpr int kRate = 48000;
constexpr int kFrameSamples = kRate / 60;

// A headless frame loop with its audio; each Step renders 1/60 s.
class AudioRig {
public:
    core::ObjectTable table;
    loop::FrameLoop loop{table};
    NullDevice device{kRate};
    Audio audio{loop, device};
    std::shared_ptr<Mixer> mixer = Mixer::FromJson(testing::MixerJson(), "world.mixer");

    AudioRig() { audio.AddMixer(mixer); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) loop.Step({1.0 / 60, 1.0 / 60, {}});
    }
    Source& Add(std::shared_ptr<const Clip> clip, const std::string& name = "source") {
        Source& source = table.Create(name).Add<Source>();
        source.clip = std::move(clip);
        return source;
    }
    // The peak of one channel (0 left, 1 right) over the samples from `from` (a frame index).
    float Peak(int channel, std::int64_t from = 0) const {
        float peak = 0;
        for (std::int64_t i = from; i < device.Frames(); ++i)
            peak = std::max(peak, std::abs(device.Samples()[static_cast<std::size_t>(i * 2 + channel)]));
        return peak;
    }
};

// `seconds` of a constant mono tone at `rate`.
std::shared_ptr<Clip> Tone(double seconds, int rate = kRate, float level = 0.5f) {
    return Clip::FromSamples("tone", 1, rate, std::vector<float>(static_cast<std::size_t>(seconds * rate), level));
}

TEST(SourceTest, GroupVolumesScaleFromFullToSilence) {
    struct Case {
        float decibels;
        float most;  // the largest error allowed against the input
    };
    const Case cases[] = {{0, 1.0f / 32768}, {-100, 1e-4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decibels);
        AudioRig rig;
        const auto clip = Clip::FromWav(testing::Wav(16, 1, kRate, std::vector<int>(kRate, 32767)), "full");
        Source& source = rig.Add(clip);
        source.SetOutput(rig.mixer, "world");
        ASSERT_TRUE(rig.mixer->SetParameter("worldVolume", c.decibels));
        source.Play();
        rig.Step(2);
        const float expected = c.decibels == 0 ? 32767.0f / 32768 : 0.0f;
        EXPECT_NEAR(rig.Peak(0), expected, c.most);
        if (c.decibels < 0) {
            EXPECT_LT(rig.Peak(0), 1e-4f);
        }
    }
}

TEST(SourceTest, PitchLoopsAndTheirEnds) {
    struct Case {
        const char* what;
        float pitch;
        bool loop;
        int loopOffAfter;  // frames after which `loop` is turned off (0: never)
        int playingThrough;  // the last frame after which it still plays (-1: it plays on)
    };
    const Case cases[] = {
        {"pitch 2 ends a 1-s clip after 0.5 s", 2, false, 0, 29},
        {"pitch 0.5 ends it after 2 s", 0.5f, false, 0, 119},
        {"pitch 1 after 1 s", 1, false, 0, 59},
        {"a looping source plays on", 1, true, 0, -1},
        {"loop turned off at 1.25 s lets that pass play out", 1, true, 75, 119},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioRig rig;
        Source& source = rig.Add(Tone(1));
        source.SetPitch(c.pitch);
        source.loop = c.loop;
        source.Play();
        for (int frame = 1; frame <= 300; ++frame) {
            rig.Step();
            if (frame == c.loopOffAfter) source.loop = false;
            const bool expected = c.playingThrough < 0 || frame <= c.playingThrough;
            if (source.playing() != expected) {
                ADD_FAILURE() << "after frame " << frame << " playing is " << source.playing();
                break;
            }
        }
    }
}

TEST(SourceTest, PanMuteAndRouting) {
    struct Case {
        const char* what;
        float pan;
        bool mute;
        float left, right;
    };
    const Case cases[] = {
        {"pan -1 silences the right", -1, false, 0.5f, 0},
        {"pan 1 silences the left", 1, false, 0, 0.5f},
        {"pan 0.5 halves the left", 0.5f, false, 0.25f, 0.5f},
        {"mute silences both", 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioRig rig;
        Source& source = rig.Add(Tone(1));
        source.SetPan(c.pan);
        source.mute = c.mute;
        source.Play();
        rig.Step(3);
        EXPECT_NEAR(rig.Peak(0), c.left, 1e-6);
        EXPECT_NEAR(rig.Peak(1), c.right, 1e-6);
        EXPECT_TRUE(source.playing()) << "muting does not stop it";
        EXPECT_NEAR(source.position(), 3 * kFrameSamples, 1e-6);
    }

    // A source routed to worldAudible follows that group, not world.
    AudioRig rig;
    Source& audible = rig.Add(Tone(1, kRate, 1));
    audible.SetOutput(rig.mixer, "worldAudible");
    audible.Play();
    rig.mixer->SetParameter("worldVolume", -100);
    rig.Step();
    EXPECT_NEAR(rig.Peak(0), 1, 1e-6);
    rig.mixer->Transition(*rig.mixer->FindSnapshot("worldFar"), 0);
    const std::int64_t from = rig.device.Frames();
    rig.Step();
    EXPECT_NEAR(rig.Peak(0, from), std::pow(10.0, -10.0 / 20), 1e-6);
}

TEST(SourceTest, CopiesKeepSettingsAndInactiveOrDestroyedSourcesFallSilent) {
    AudioRig rig;
    Source& first = rig.Add(Tone(1), "first");
    first.loop = true;
    first.SetVolume(0.25f);
    first.SetPitch(1.5f);
    first.SetPan(-0.5f);
    first.SetOutput(rig.mixer, "worldAudible");
    first.Play();
    rig.Step();
    // A copy of the first source under the same parent, as a pool makes one.
    core::SceneObject& copyObject = rig.table.Instantiate(first.Owner(), first.Owner().Parent());
    Source& copy = *copyObject.Get<Source>();
    EXPECT_EQ(copy.clip, first.clip);
    EXPECT_TRUE(copy.loop);
    EXPECT_EQ(copy.volume(), 0.25f);
    EXPECT_EQ(copy.pitch(), 1.5f);
    EXPECT_EQ(copy.pan(), -0.5f);
    EXPECT_EQ(copy.output, first.output);
    EXPECT_FALSE(copy.playing());

    // Play on a playing source starts it over.
    rig.Step();
    first.Play();
    EXPECT_EQ(first.position(), 0);

    first.Owner().SetActive(false);
    EXPECT_FALSE(first.playing());
    std::int64_t from = rig.device.Frames();
    rig.Step();
    EXPECT_EQ(rig.Peak(0, from), 0) << "silent from the next block";
    first.Owner().SetActive(true);
    first.Play();
    ASSERT_TRUE(first.playing());
    // Destroyed at the frame's end: the frame after is silent, and it is out of the set.
    rig.table.Destroy(&first.Owner());
    rig.Step();
    from = rig.device.Frames();
    rig.Step();
    EXPECT_EQ(rig.Peak(0, from), 0);
    EXPECT_EQ(Source::All().size(), 1u) << "only the copy is left";
}

TEST(SourceTest, ClipsPlayAtTheirOwnRateAndRunsRepeatExactly) {
    struct Case {
        int bits, channels, rate;
    };
    const Case cases[] = {{8, 1, 22050}, {8, 2, 48000}, {16, 1, 48000}, {16, 2, 22050}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.channels) + " channels, " + std::to_string(c.rate));
        // Half a second of a ramp.
        std::vector<int> samples;
        for (int i = 0; i < c.rate / 2 * c.channels; ++i) samples.push_back(c.bits == 8 ? 64 + i % 128 : (i % 2000) * 10);
        const auto clip = Clip::FromWav(testing::Wav(c.bits, c.channels, c.rate, samples), "ramp");
        EXPECT_DOUBLE_EQ(clip->length(), 0.5);
        std::vector<float> runs[2];
        for (auto& run : runs) {
            AudioRig rig;
            Source& source = rig.Add(clip);
            source.SetPitch(1.25f);
            source.Play();
            rig.Step(23);  // 0.3833 s at pitch 1.25 is 0.479 s of the clip
            EXPECT_TRUE(source.playing());
            rig.Step();  // 0.5 s
            EXPECT_FALSE(source.playing());
            run = rig.device.Samples();
        }
        EXPECT_EQ(runs[0].size(), 24u * kFrameSamples * 2);
        EXPECT_EQ(runs[0], runs[1]);
    }
}

TEST(SourceTest, BadSettingsAreRefusedAndChangeNothing) {
    AudioRig rig;
    Source& source = rig.Add(Tone(1));
    const float nan = std::nanf("");
    for (float volume : {-0.1f, 1.5f, nan}) EXPECT_THROW(source.SetVolume(volume), std::invalid_argument);
    for (float pitch : {0.0f, -1.0f, nan}) EXPECT_THROW(source.SetPitch(pitch), std::invalid_argument);
    for (float pan : {-1.5f, 2.0f, nan}) EXPECT_THROW(source.SetPan(pan), std::invalid_argument);
    EXPECT_THROW(source.SetOutput(rig.mixer, "music"), AudioError);
    EXPECT_EQ(source.volume(), 1);
    EXPECT_EQ(source.pitch(), 1);
    EXPECT_EQ(source.pan(), 0);
    EXPECT_EQ(source.output, nullptr);
}

TEST(AudioTest, DeviceAndMuteChangesArriveInPhaseTwoInOrder) {
    AudioRig rig;
    std::vector<std::string> seen;
    const auto configuration = rig.audio.configurationChanged.Subscribe([&](bool changed) {
        seen.push_back("configuration " + std::to_string(changed) + " in phase " + std::to_string(rig.loop.CurrentPhase()));
    });
    const auto mute = rig.audio.muteChanged.Subscribe([&](bool muted) {
        seen.push_back("mute " + std::to_string(muted) + " in phase " + std::to_string(rig.loop.CurrentPhase()));
    });
    rig.device.ScriptConfigurationChange(true);
    rig.device.ScriptMute(true);
    rig.device.ScriptMute(false);
    rig.Step();
    rig.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"configuration 1 in phase 2", "mute 1 in phase 2", "mute 0 in phase 2"}));

    // Reported on another thread (as a device's own thread does), it goes through the main-thread
    // phase, so it is raised in phase 2 of the frame after that.
    seen.clear();
    std::thread([&] { rig.device.ScriptConfigurationChange(true); }).join();
    rig.Step();
    EXPECT_TRUE(seen.empty());
    rig.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"configuration 1 in phase 2"}));
}

// An idle audio writes nothing; its wake gives the device the slept time as silence and then the
// frame's own step, so the sound starts where it would have had the render run every frame.
TEST(AudioTest, SleepsWhileSilentAndAccountsTheSleptTimeAtItsWake) {
    AudioRig rig;
    Source& source = rig.Add(Tone(0.1));
    source.Play();
    rig.Step(10);
    ASSERT_FALSE(source.playing());
    const std::int64_t asleep = rig.device.Frames();
    rig.Step(20);
    EXPECT_EQ(rig.device.Frames(), asleep) << "nothing written while nothing plays";
    source.Play();
    rig.Step();
    EXPECT_EQ(rig.device.Frames(), 31 * kFrameSamples) << "the slept time, then the frame's step";
    const std::int64_t wake = 30 * kFrameSamples;
    float slept = 0;
    for (std::int64_t i = asleep; i < wake; ++i) slept = std::max(slept, std::abs(rig.device.Samples()[static_cast<std::size_t>(i * 2)]));
    EXPECT_EQ(slept, 0);
    EXPECT_FLOAT_EQ(rig.device.Samples()[static_cast<std::size_t>(wake * 2)], 0.5f) << "the tone starts at the wake frame's step";

    // A transition begun while it sleeps wakes it and runs frame by frame.
    rig.Step(10);
    ASSERT_FALSE(source.playing());
    rig.mixer->Transition(*rig.mixer->FindSnapshot("worldFar"), 1.0f);
    rig.Step(30);
    EXPECT_NEAR(rig.mixer->FindGroup("world")->current, -10, 1e-3);
    rig.Step(30);
    EXPECT_NEAR(rig.mixer->FindGroup("world")->current, -20, 1e-4);
    EXPECT_FALSE(rig.mixer->Transitioning());
}

}  // namespace
}  // namespace engine::audio
