/*
 * Feeds made-up touch and mouse events to the engine's input state and checks the single pointer
 * InputUtils reads from them, then which UI objects block it. InputUtils remembers the followed
 * finger between calls, so frames must be read one by one and in order, with a reset before each
 * independent sequence. The blocking test probes a small canvas by screen position and ends with a
 * touch over its button.
 */
#include "client/features/expeditions/minigames/input_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/test_world.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {
namespace {

using engine::platform::RawInput;
using K = RawInput::Kind;
using Frame = std::vector<RawInput>;

RawInput Event(K kind, int id, float x, float y) {
    RawInput e;
    e.kind = kind;
    e.id = id;
    e.x = x;
    e.y = y;
    return e;
}

// What the pointer reads: "-" for no input, else "x,y" and its flags.
std::string Read(const TapStatus& s) {
    // A status at (0, 0) without flags also reads as "-", so the cases keep their pointers off
    // that corner. The blocked flag is left out of the text.
    if (!s.active && !s.startedThisFrame && !s.endedThisFrame && s.screenPosition.x == 0 && s.screenPosition.y == 0) {
        return "-";
    }
    std::string out = std::to_string(static_cast<int>(s.screenPosition.x)) + "," +
                      std::to_string(static_cast<int>(s.screenPosition.y));
    if (s.startedThisFrame) out += " started";
    if (s.endedThisFrame) out += " ended";
    if (s.active) out += " active";
    return out;
}

// `expected` holds one reading for each entry of `frames`, empty frames included.
struct Case {
    const char* name;
    std::vector<Frame> frames;
    std::vector<std::string> expected;
};

// The followed finger outlives a test, so it is dropped both before and after.
class InputUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { InputUtils::Reset(); }
    void TearDown() override { InputUtils::Reset(); }
};

// Each case feeds the engine's input state frame by frame and reads the pointer after each.
TEST_F(InputUtilsTest, FollowsOneFingerAndFallsBackToTheMouse) {
    // A touch is still active in the frame it ends, while a released mouse button is not. In the
    // lifted-finger case, finger 2 begins while finger 1 is still followed, so it stays unread
    // until it has ended and begins again.
    const std::vector<Case> cases = {
        {"two fingers down in one frame: the later one in the touch list is followed",
         {{Event(K::TouchBegin, 1, 100, 100), Event(K::TouchBegin, 2, 300, 300)},
          {Event(K::TouchEnd, 1, 100, 100)},
          {Event(K::TouchEnd, 2, 310, 300)}},
         {"300,300 started active", "300,300 active", "310,300 ended active"}},
        {"a mouse button held without press or release: active, no frame flags",
         {{Event(K::MouseDown, 0, 50, 60)}, {}, {Event(K::MouseUp, 0, 50, 60)}, {}},
         {"50,60 started active", "50,60 active", "50,60 ended", "-"}},
        {"a cancelled touch reads as ended, and the finger is let go",
         {{Event(K::TouchBegin, 4, 20, 30)}, {Event(K::TouchCancel, 4, 20, 30)}, {Event(K::TouchBegin, 5, 40, 50)}},
         {"20,30 started active", "20,30 ended active", "40,50 started active"}},
        {"touches win over the mouse",
         {{Event(K::MouseDown, 0, 10, 10), Event(K::TouchBegin, 3, 500, 500)}},
         {"500,500 started active"}},
        {"the followed finger lifted while another begins: the new one is not picked up later",
         {{Event(K::TouchBegin, 1, 100, 100)},
          {Event(K::TouchEnd, 1, 100, 100), Event(K::TouchBegin, 2, 200, 200)},
          {},
          {Event(K::TouchEnd, 2, 200, 200)},
          {Event(K::TouchBegin, 2, 210, 200)}},
         {"100,100 started active", "100,100 ended active", "-", "-", "210,200 started active"}},
        {"no pointer at all", {{}}, {"-"}},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole table, and a case may end with a finger still down, as the
        // one with touch and mouse does.
        InputUtils::Reset();
        engine::input::InputState input;
        std::vector<std::string> read;
        for (const Frame& frame : c.frames) {
            // Rebuilt for empty frames too: that clears the started flag while a held button stays
            // active.
            input.Rebuild(frame);
            read.push_back(Read(InputUtils::GetTapStatus(input)));
        }
        EXPECT_EQ(read, c.expected) << c.name;
    }
}

// A canvas with a full-screen camera-drag surface and a button in its middle.
TEST_F(InputUtilsTest, OnlyTheCameraDragSurfaceDoesNotBlock) {
    engine::host::testing::World world;
    engine::host::Host& host = world.host();
    engine::core::SceneObject& screen = host.Table().Create("Screen");
    screen.Add<engine::ui::UiRect>();
    screen.Add<engine::ui::Canvas>();
    screen.Add<engine::ui::GraphicHitTester>();
    engine::core::SceneObject& surface = host.Table().Create("CameraMoveRect", &screen);
    auto& surfaceRect = surface.Add<engine::ui::UiRect>();
    surfaceRect.anchorMin = {0, 0};
    surfaceRect.anchorMax = {1, 1};
    surfaceRect.sizeDelta = {0, 0};
    surface.Add<engine::ui::UiGraphic>();
    engine::core::SceneObject& button = host.Table().Create("Button", &screen);
    button.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
    button.Add<engine::ui::UiGraphic>();
    host.Step();

    EXPECT_TRUE(InputUtils::RaycastUi({960, 540}));
    EXPECT_FALSE(InputUtils::RaycastUi({100, 100}));
    // No step runs after these changes, so the raycast has to see the active flags and the name as
    // they are at the call.
    button.SetActive(false);
    // The name alone makes the surface let pointers through; renamed, the same rectangle blocks.
    surface.name = "Backdrop";
    EXPECT_TRUE(InputUtils::RaycastUi({100, 100}));
    surface.SetActive(false);
    EXPECT_FALSE(InputUtils::RaycastUi({960, 540}));

    // A touch over the button is blocked; the status keeps the position.
    surface.SetActive(true);
    button.SetActive(true);
    engine::input::InputState input;
    input.Rebuild(Frame{Event(K::TouchBegin, 1, 960, 540)});
    const TapStatus status = InputUtils::GetTapStatus(input);
    // Blocking is only reported: the touch still counts as started, so a caller has to check this
    // flag itself.
    EXPECT_TRUE(status.isBlockedByUi);
    EXPECT_TRUE(status.startedThisFrame);
}

}  // namespace
}  // namespace tamrows::client
