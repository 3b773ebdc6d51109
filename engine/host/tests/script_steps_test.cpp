/*
 * Checks that a JSON script of key presses and taps is read into ordered steps, that a malformed
 * script is refused with a telling message, and that a player turns the steps into input of a
 * running host. The playing tests share one path: ReadScriptSteps makes the steps, a ScriptPlayer
 * hands raw events to a feed callback, and the callback schedules them on a platform. A callback
 * in the Pointer phase records through Read what the host's input holds. Both callbacks are in
 * place before Host::Step runs the frames.
 */
#include "engine/host/script_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/test_world.h"

namespace engine::host {
namespace {

using platform::Key;

TEST(ScriptStepsTest, AScriptReadsIntoStepsOrderedByFrame) {
    // The steps are written with frames 700, 600, 600 and 0, so the one written last has to come
    // out first and the one written first has to come out last.
    const std::vector<ScriptStep> steps = ReadScriptSteps(R"({"steps": [
        {"frame": 700, "key": "Escape"},
        {"frame": 600, "tap": "Screen controller/Main screen/Button"},
        {"frame": 600, "tapAt": [960, 40.5]},
        {"frame": 0, "key": "Backspace"}]})");
    // An assertion that ends the test, because the checks below index up to steps[3].
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].frame, 0u);
    EXPECT_EQ(steps[0].key, Key::Backspace);
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(steps[1].path, "Screen controller/Main screen/Button");
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::TapAt) << "steps of one frame keep the file's order";
    // 960 and 40.5 are both exact in a float, so comparing for equality is sound here.
    EXPECT_EQ(steps[2].point, (math::Vector2{960, 40.5f}));
    EXPECT_EQ(steps[3].kind, ScriptStep::Kind::Key);
    EXPECT_EQ(steps[3].frame, 700u);
    EXPECT_TRUE(ReadScriptSteps(R"({"steps": []})").empty());
}

TEST(ScriptStepsTest, AMalformedScriptIsRefusedNamingTheStep) {
    struct Case {
        const char* json;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"{\"steps\": [", "[InputScript] Not JSON at line 1, column 12: "},
        {"{\"steps\": [\n  {\"frame\": 1,, \"key\": \"P\"}]}", "[InputScript] Not JSON at line 2, column 15: "},
        {"[]", "[InputScript] The script is an object with a \"steps\" array"},
        {R"({"steps": {}})", "[InputScript] The script is an object with a \"steps\" array"},
        {R"({"steps": [3]})", "[InputScript] Step 0: a step is an object"},
        {R"({"steps": [{"key": "P"}]})", "[InputScript] Step 0: \"frame\" is missing"},
        {R"({"steps": [{"frame": 1, "key": "P"}, {"frame": -1, "key": "P"}]})",
         "[InputScript] Step 1: \"frame\" needs a whole number, 0 or more"},
        {R"({"steps": [{"frame": 1.5, "key": "P"}]})", "[InputScript] Step 0: \"frame\" needs a whole number, 0 or more"},
        {R"({"steps": [{"frame": 1}]})", "[InputScript] Step 0: a step has exactly one of"},
        {R"({"steps": [{"frame": 1, "key": "P", "tap": "A"}]})", "[InputScript] Step 0: a step has exactly one of"},
        {R"({"steps": [{"frame": 1, "key": "Space"}]})", "[InputScript] Step 0: \"key\" needs one of Escape"},
        {R"({"steps": [{"frame": 1, "tap": ""}]})", "[InputScript] Step 0: \"tap\" needs an object path"},
        {R"({"steps": [{"frame": 1, "tapAt": [1]}]})", "[InputScript] Step 0: \"tapAt\" needs a point"},
        {R"({"steps": [{"frame": 1, "tapAt": [1, 1e300]}]})", "[InputScript] Step 0: \"tapAt\" needs a point"},
        {R"({"steps": [{"frame": 1, "swipe": "A"}]})", "[InputScript] Step 0: unknown field \"swipe\""},
        {R"({"steps": [{"frame": 1, "tap": "A", "ifShown": 1}]})", "[InputScript] Step 0: \"ifShown\" needs true or false"},
        {R"({"steps": [{"frame": 1, "key": "P", "ifShown": true}]})", "[InputScript] Step 0: \"ifShown\" goes only with \"tap\""},
    };
    for (const Case& c : cases) {
        try {
            (void)ReadScriptSteps(c.json);
            // Reached when nothing was thrown. The failure is recorded without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.json << " was read";
        } catch (const HostError& error) {
            // Searching backwards from position 0 can match at the very start alone, which makes
            // this a prefix test.
            EXPECT_EQ(std::string(error.what()).rfind(c.said, 0), 0u) << c.json << "\n" << error.what();
        }
    }
    EXPECT_THROW((void)LoadScriptSteps("/nonexistent/script.json"), HostError);
}

// What the host's input holds in a frame: touches (finger:phase@x,y) and the back key.
std::string Read(const input::InputState& s) {
    // Phases print as their enum number, so 0 is Began and 3 is Ended, and coordinates are
    // truncated to whole numbers. An empty string means that the frame had neither a touch nor a
    // fresh back press.
    std::string out;
    for (const input::Touch& t : s.Touches()) {
        out += std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
               std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y)) + " ";
    }
    // KeyDown holds just in the frame that reads the press, so a key that stays held adds "back"
    // once and not in the frames after.
    if (s.KeyDown(Key::Escape)) out += "back ";
    if (!out.empty()) out.pop_back();
    return out;
}

// The steps reach the frames after the one they are due in, on the host's own headless platform
// and through a platform wrapped by ScriptedPlatform alike.
TEST(ScriptStepsTest, ThePlayerFeedsEachStepToTheFramesAfterItsOwn) {
    platform::HeadlessPlatform inner;
    ScriptedPlatform wrapped(inner);
    for (const bool wrapping : {false, true}) {
        HostOptions options;
        // In the first round the option keeps its default and the host runs on its own platform.
        if (wrapping) options.platform = &wrapped;
        testing::World world(options);
        Host& host = world.host();
        std::vector<std::string> frames;
        host.Attach(loop::Phase::Pointer, [&] { frames.push_back(Read(host.Input())); });
        // The player gives the feed a distance in frames, while ScriptInput is called with a frame
        // number, so both versions add the platform's current frame. They differ in which platform
        // they address: it has to be the one the host runs on.
        ScriptPlayer::Feed feed;
        if (wrapping) {
            feed = [&](std::uint64_t after, platform::RawInput input) { wrapped.ScriptInput(wrapped.Frame() + after, input); };
        } else {
            feed = [&](std::uint64_t after, platform::RawInput input) {
                host.Platform().ScriptInput(host.Platform().Frame() + after, input);
            };
        }
        const ScriptPlayer player(host, ReadScriptSteps(R"({"steps": [{"frame": 2, "key": "Escape"},
                                                                       {"frame": 3, "tapAt": [100, 50]}]})"),
                                  feed);
        // Seven frames, recorded at indexes 0 to 6. The key due in frame 2 shows at index 3. The
        // tap due in frame 3 shows at index 4 as Began and at index 5 as Ended, since a touch's
        // begin and end never read in the same frame. Index 6 is empty again because the ended
        // touch is removed.
        host.Step(7);
        EXPECT_EQ(frames, (std::vector<std::string>{"", "", "", "back", "0:0@100,50", "0:3@100,50", ""})) << wrapping;
        EXPECT_EQ(player.Taken(), 2u);
        EXPECT_TRUE(player.Failure().empty());
    }
}

// A plain tap on an object that is not shown stops the script naming the path and the frame; one
// marked "ifShown" is passed over and the script goes on.
TEST(ScriptStepsTest, ATapOnAnAbsentObjectStopsTheScriptUnlessItIsMarkedIfShown) {
    for (const bool ifShown : {false, true}) {
        SCOPED_TRACE(ifShown);
        testing::World world;
        Host& host = world.host();
        std::vector<std::string> frames;
        host.Attach(loop::Phase::Pointer, [&] { frames.push_back(Read(host.Input())); });
        // The text before the choice leaves the JSON object open; each branch closes it, one of
        // them after adding the "ifShown" field.
        const std::string tap = std::string(R"({"frame": 3, "tap": "Nowhere/Button")") + (ifShown ? R"(, "ifShown": true})" : "}");
        const ScriptPlayer player(host, ReadScriptSteps(R"({"steps": [)" + tap + R"(, {"frame": 4, "key": "Escape"}]})"),
                                  [&](std::uint64_t after, platform::RawInput input) {
                                      host.Platform().ScriptInput(host.Platform().Frame() + after, input);
                                  });
        host.Step(10);
        if (ifShown) {
            EXPECT_TRUE(player.Failure().empty()) << player.Failure();
            // A tap that is passed over counts as taken, so the count is 2 although just the key
            // produced input.
            EXPECT_EQ(player.Taken(), 2u);
            // The key is due in frame 4 and is read one frame later, at index 5.
            EXPECT_EQ(frames[5], "back") << "the next step still runs";
            EXPECT_FALSE(host.Loop().app.QuitRequested());
        } else {
            EXPECT_EQ(player.Failure(), "[InputScript] TapOn: no active object with a rect at \"Nowhere/Button\" (frame 3)");
            // The failing tap is not counted, and the key step after it is not taken either,
            // although more frames were asked for.
            EXPECT_EQ(player.Taken(), 0u);
            EXPECT_TRUE(host.Loop().app.QuitRequested()) << "the run ends";
        }
    }
}

}  // namespace
}  // namespace engine::host
