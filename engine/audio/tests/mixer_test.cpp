/*
 * Checks the mixer by its observable volumes and gains. Broken JSON must be refused with the
 * file's name and a reason; parameters must read back what was written; transitions must be
 * linear, restart from where they are and give way to a set parameter; and gains must multiply up
 * the tree. Most expected numbers follow from the dB values by hand, and transitions move only
 * when the test calls Advance, so no real time is involved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/tests/support/audio_fixture.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {

// Gives a new mixer per call, so a parameter or transition set on one does not show in another.
std::shared_ptr<Mixer> Load() { return Mixer::FromJson(testing::MixerJson(), "world.mixer"); }

// Reads the volume in force, an override included. The group must exist, as the result of
// FindGroup is used without a check.
float Volume(const Mixer& mixer, const char* group) { return mixer.FindGroup(group)->Decibels(); }

TEST(MixerTest, RefusesBrokenTreesNamingTheFile) {
    struct Case {
        const char* what;
        const char* json;
        const char* says;
    };
    // Apart from the text that is not JSON and the one without "Master", the cases include a valid
    // "Master", so the refusal comes from the fault each one describes.
    const Case cases[] = {
        {"not JSON", "{", "not a JSON object"},
        {"no Master", R"({"groups": [{"name": "world"}]})", "no \"Master\""},
        {"a cycle", R"({"groups": [{"name": "Master"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})", "own ancestor"},
        {"a duplicate group", R"({"groups": [{"name": "Master"}, {"name": "a"}, {"name": "a"}]})", "two groups"},
        {"an unknown parent", R"({"groups": [{"name": "Master"}, {"name": "a", "parent": "z"}]})", "unknown parent"},
        {"a snapshot naming an unknown group",
         R"({"groups": [{"name": "Master"}], "snapshots": [{"name": "s", "volumes": {"z": 0}}]})", "unknown group \"z\""},
        {"a duplicate snapshot", R"({"groups": [{"name": "Master"}], "snapshots": [{"name": "s"}, {"name": "s"}]})", "two snapshots"},
        {"a parameter of no group", R"({"groups": [{"name": "Master"}], "parameters": [{"name": "p", "group": "z"}]})", "unknown group"},
        {"a volume that is text", R"({"groups": [{"name": "Master", "volume": "loud"}]})", "not a number"},
        {"a volume beyond float", R"({"groups": [{"name": "Master", "volume": -1e300}]})", "beyond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ExpectRefused([&] { Mixer::FromJson(c.json, "broken.mixer"); }, "broken.mixer", c.says);
    }
}

TEST(MixerTest, ParametersReadBackTheLastWriteAndRefuseUnknownNamesAndNaN) {
    const auto mixer = Load();
    std::vector<std::string> errors;
    // Keeps errors only, so that the refused writes can be counted below.
    const auto listening = core::Log::Listen([&](core::LogType type, const std::string& text, const std::string&) {
        if (type == core::LogType::Error) errors.push_back(text);
    });
    // Nothing has been written yet, so this is the group's own volume.
    EXPECT_EQ(mixer->Parameter("worldVolume"), 0.0f);
    EXPECT_TRUE(mixer->SetParameter("worldVolume", -7.25f));
    EXPECT_EQ(mixer->Parameter("worldVolume"), -7.25f);
    EXPECT_FALSE(mixer->SetParameter("musicVolume", -3));
    EXPECT_FALSE(mixer->SetParameter("worldVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(mixer->Parameter("worldVolume"), -7.25f) << "a refused write changes nothing";
    EXPECT_EQ(mixer->Parameter("musicVolume"), std::nullopt);
    // One error for the unknown name and one for NaN; reading an unknown parameter logs nothing.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("musicVolume"), std::string::npos);

    // A fade reading the parameter and moving it by at most 100 dB per second of frame time: the
    // value read back is the one written, so 60 steps of 1/60 s bring it to −100 (to within the
    // rounding of 60 single-precision subtractions, which one more step absorbs).
    const auto fresh = Load();
    int steps = 0;
    // The exact comparison can end because the last step writes -100 itself; the limit of 1000
    // keeps a failure from looping forever.
    while (*fresh->Parameter("worldVolume") != -100.0f && steps < 1000) {
        const float now = *fresh->Parameter("worldVolume");
        // About 1.667 dB, so 60 steps cover the 100 dB.
        const float most = 100.0f * (1.0f / 60.0f);
        fresh->SetParameter("worldVolume", std::abs(-100.0f - now) <= most ? -100.0f : now - most);
        if (++steps == 60) {
            EXPECT_NEAR(*fresh->Parameter("worldVolume"), -100.0f, 1e-4f);
        }
    }
    EXPECT_LE(steps, 61);
    // -100 dB is 10^(-100/20) = 1e-5, which needs index 1 to be the group the parameter drives and
    // its parents to add 0 dB.
    EXPECT_NEAR(fresh->Gain(1), 1e-5f, 1e-9f);
}

TEST(MixerTest, WeightedTransitionsMoveLinearlyFromWhereTheGroupsAre) {
    const auto mixer = Load();
    const Mixer::Snapshot* snapshots[] = {mixer->FindSnapshot("worldClose"), mixer->FindSnapshot("worldFar"),
                                          mixer->FindSnapshot("worldClouds")};
    // Cloud coverage 65 and camera distance 30 give close 0, far 0.5, clouds 0.5.
    const float c = 0.5f, d = 0.5f;
    // Comes to 0, 0.5 and 0.5, so the first snapshot takes no part in the mean.
    const float weights[] = {1 - c - d, d, c};
    mixer->Transition(snapshots, weights, 1.0f);
    struct Step {
        double advance;
        float world, audible;
    };
    // Half of the one second gives half the way to -30 and -20; the third step shows that
    // advancing after the end changes nothing.
    const Step steps[] = {{0.5, -15, -10}, {0.5, -30, -20}, {0.5, -30, -20}};
    for (const Step& step : steps) {
        mixer->Advance(step.advance);
        EXPECT_NEAR(Volume(*mixer, "world"), step.world, 1e-4);
        EXPECT_NEAR(Volume(*mixer, "worldAudible"), step.audible, 1e-4);
    }

    // A second transition at its middle starts where the first one is.
    const auto second = Load();
    second->Transition(snapshots, weights, 1.0f);
    second->Advance(0.5);
    // Starts from -15 and heads for 0, so half a second later the volume is -7.5.
    second->Transition(*second->FindSnapshot("worldClose"), 1.0f);
    EXPECT_NEAR(Volume(*second, "world"), -15, 1e-4);
    second->Advance(0.5);
    EXPECT_NEAR(Volume(*second, "world"), -7.5, 1e-4);
    // Weights are normalised.
    const float doubled[] = {0, 2, 2};
    second->Transition(snapshots, doubled, 0);
    EXPECT_NEAR(Volume(*second, "world"), -30, 1e-4);

    // An exposed parameter once set overrides snapshots for its group only.
    second->SetParameter("worldVolume", -3);
    second->Transition(*second->FindSnapshot("worldClose"), 0);
    EXPECT_EQ(Volume(*second, "world"), -3);
    // The other group has no override, so it follows the snapshot at once.
    EXPECT_EQ(Volume(*second, "worldAudible"), 0);
}

TEST(MixerTest, GainMultipliesEachGroupUpToMaster) {
    const auto mixer = Mixer::FromJson(
        R"({"groups": [{"name": "Master", "volume": -6}, {"name": "world", "volume": -14}, {"name": "near", "parent": "world", "volume": 0}]})",
        "gain");
    // Indices follow the order in the JSON: 0 is "Master", 2 is "near".
    EXPECT_NEAR(mixer->Gain(0), std::pow(10.0, -6.0 / 20), 1e-6);
    // "near" adds 0, -14 and -6 for -20 dB, which is 0.1; "world" names no parent and so hangs
    // under "Master".
    EXPECT_NEAR(mixer->Gain(2), 0.1, 1e-6);
}

}  // namespace
}  // namespace engine::audio
