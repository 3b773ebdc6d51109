#include "engine/host/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/test_world.h"

namespace engine::host::testing {
namespace {

using input::TouchPhase;
using platform::Key;

// What the host's input reads in a frame: touches (finger:phase@x), held keys and the rest.
std::string Read(const input::InputState& s) {
    std::string out;
    for (const input::Touch& t : s.Touches()) {
        out += std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
               std::to_string(static_cast<int>(t.position.x)) + " ";
    }
    if (s.KeyDown(Key::Escape)) out += "back ";
    if (s.KeyHeld(Key::LeftControl)) out += "ctrl ";
    if (s.KeyHeld(Key::LeftShift)) out += "shift ";
    if (s.KeyDown(Key::P)) out += "P ";
    if (s.AnyKeyHeld()) out += "any ";
    if (s.ScrollWheel() != 0) out += "wheel " + std::to_string(s.ScrollWheel()).substr(0, 4) + " ";
    if (!s.TypedText().empty()) out += "text " + s.TypedText() + " ";
    if (!out.empty()) out.pop_back();
    return out;
}

TEST(InputScriptTest, ScriptedFramesReachTheHostsInputInPhaseTwo) {
    World world;
    Host& host = world.host();
    std::vector<std::string> frames;
    host.Attach(loop::Phase::Pointer, [&] { frames.push_back(Read(host.Input())); });
    InputScript script(host);
    script.Key(Key::Escape, true).Key(Key::LeftControl, true).Key(Key::LeftShift, true).Then();
    script.Key(Key::Escape, false).Key(Key::P, true).Wheel(1).Wheel(1).Wheel(1).Text("hi").Then();
    script.Key(Key::P, false).Key(Key::LeftShift, false).Key(Key::LeftControl, false).Then();
    script.Pinch({1000, 500}, 100, 300, 2);
    script.Run();
    const std::vector<std::string> expected = {
        "back ctrl shift any",
        "ctrl shift P any wheel 0.30 text hi",
        "",
        "0:0@950 1:0@1050",
        "0:1@900 1:1@1100",
        "0:1@850 1:1@1150",
        "0:3@850 1:3@1150",
    };
    EXPECT_EQ(frames, expected);
}

}  // namespace
}  // namespace engine::host::testing
