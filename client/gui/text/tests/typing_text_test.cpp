/*
 * Checks the typing effect frame by frame on a real label in a test world. The helper's routine
 * raises a limit on shown characters, and the mesh build hides the characters beyond it, so tests
 * read progress both from the limit and from vertex alpha. The GUI services are replaced to hand
 * out a fake sound that records its calls.
 */
#include "client/gui/text/typing_text_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

// The typing sound as the UI channel would play it: what was asked of it.
struct FakeSound final : UiSoundPlayback {
    std::vector<std::string> calls;
    bool muted = false;
    void SetMuted(bool value) override {
        muted = value;
        calls.push_back(value ? "mute" : "unmute");
    }
    void Stop() override { calls.push_back("stop"); }
};

class TypingTextTest : public ::testing::Test {
protected:
    // Declared before the label, which is created in this world during member initialisation.
    GuiWorld world;
    LText& label = world.Object("Label").Add<LText>();
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>();
    std::vector<std::string> started;

    void SetUp() override {
        label.Owner().Add<engine::ui::UiRect>().sizeDelta = {1000, 100};
        GuiServices::Current().globalSound = [](const std::string& name) { return "clip:" + name; };
        GuiServices::Current().startUiSound = [this](const std::string& clip, bool loop) {
            started.push_back(clip + (loop ? " looping" : ""));
            return sound;
        };
    }
    // The service functions set above capture this fixture, so they are removed after each test.
    void TearDown() override { GuiServices::Reset(); }
    void Start(TypingTextHelper& helper, std::string text) {
        GuiContext::Existing()->routines().Start(label, helper.TypingTextEnumerator(std::move(text)));
    }
    // The characters whose four vertices are visible after a mesh build.
    int Visible() {
        label.RebuildMesh();
        const auto& vertices = label.Mesh().vertices;
        int shown = 0;
        // Hidden characters keep their vertices with alpha 0, so counting vertices would not do.
        // The first of each four stands for its character.
        for (std::size_t i = 0; i + 3 < vertices.size(); i += 4) shown += vertices[i].color.a != 0 ? 1 : 0;
        return shown;
    }
    void Seconds(double s) { world.Frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(TypingTextTest, TypesOneCharacterEvery30MsPassingSpacesAtOnce) {
    TypingTextHelper helper(label);
    // Setting the text ahead of typing hides it, so the full text does not flash before the
    // routine starts.
    helper.PreSetText("ab c\nd");
    EXPECT_EQ(Visible(), 0);
    Start(helper, "ab c\nd");
    EXPECT_TRUE(helper.active());
    EXPECT_EQ(started, (std::vector<std::string>{"clip:cutsceneTextPlay looping"}));
    // The first character at once, then one every 0.03 s (two frames); the space and the line
    // feed take no time.
    EXPECT_EQ(helper.limitChars, 1);
    std::vector<int> limits;
    for (int frame = 0; frame < 8; ++frame) {
        world.Frames();
        limits.push_back(helper.limitChars);
    }
    // At 60 frames per second 0.03 s takes two frames, so the limit rises on frames 2, 4 and 6.
    // The space and line feed are not counted, which makes d the fourth character; its own two
    // frames pass before -1 lifts the limit.
    EXPECT_EQ(limits, (std::vector<int>{1, 2, 2, 3, 3, 4, 4, -1}));
    EXPECT_FALSE(helper.active());
    // Ending unmutes before it stops the sound, even where no pause had muted it.
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"unmute", "stop"}));
    EXPECT_EQ(helper.typingSoundPlayer(), nullptr);
}

TEST_F(TypingTextTest, AWordJoinerPausesSilentlyForASecond) {
    TypingTextHelper helper(label);
    Start(helper, "a\u2060b");
    // The joiner shows after 0.03 s like any character; 0.03 s later the sound mutes for 1 s,
    // and only then the next character comes.
    int frame = 0;
    int mutedFrames = 0;
    // The frame cap keeps a stuck routine from looping here forever.
    while (helper.limitChars != 3 && frame < 200) {
        world.Frames();
        ++frame;
        mutedFrames += sound->muted ? 1 : 0;
        if (helper.limitChars != 3) {
            EXPECT_LE(helper.limitChars, 2);
        }
    }
    // Two frames bring the joiner, two more the mute, and the second of silence takes 60, about 64
    // in total; the bounds leave two frames either way for rounding.
    EXPECT_GE(frame, 62);
    EXPECT_LE(frame, 66);
    EXPECT_GE(mutedFrames, 58);
    EXPECT_FALSE(sound->muted);
    EXPECT_EQ(sound->calls.front(), "mute");
    EXPECT_EQ(sound->calls.at(1), "unmute");
}

TEST_F(TypingTextTest, StopShowsTheWholeTextAndEndsTheRoutine) {
    TypingTextHelper helper(label);
    Start(helper, "abcdefgh");
    world.Frames(3);
    const int partly = Visible();
    EXPECT_GT(partly, 0);
    EXPECT_LT(partly, 8);
    helper.Stop();
    EXPECT_EQ(helper.limitChars, -1);
    EXPECT_EQ(Visible(), 8);
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"unmute", "stop"}));
    // Further frames neither bring the limit back nor stop the sound a second time, which shows
    // that the routine has ended.
    world.Frames(10);
    EXPECT_EQ(helper.limitChars, -1);
    EXPECT_EQ(sound->calls.size(), 2u);
}

class BrokenTyping final : public TypingTextHelper {
public:
    using TypingTextHelper::TypingTextHelper;

protected:
    // Stands in for a failure in the middle of a mesh build.
    void RewriteVertices(engine::ui::UiMeshBuilder&) override { throw std::runtime_error("vertex list broke"); }
};

TEST_F(TypingTextTest, AFailingRewriteIsLoggedAndLeavesTheMesh) {
    BrokenTyping helper(label);
    helper.PreSetText("abc");
    // The text set ahead would normally be hidden; as the rewrite throws first, all three
    // characters stay as built.
    EXPECT_EQ(Visible(), 3);
    EXPECT_TRUE(world.engine.logger->Contains("Error in TextProcessor: vertex list broke"));
}

}  // namespace
}  // namespace tamrows::client::testing
