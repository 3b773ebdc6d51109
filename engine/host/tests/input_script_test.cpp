/*
 * Plays InputScript steps into a headless host and checks what the engine's input and on-screen
 * keyboard make of them. A script gathers events for a frame, Then moves on to the next, and Run
 * plays them through the host. The first test turns each frame's input into a short string; the
 * second follows keyboard sessions from opening to closing.
 */
#include "engine/host/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/test_world.h"
#include "engine/input/on_screen_keyboard.h"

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
    // KeyDown holds only in the frame of the press, while KeyHeld lasts until release, so "back"
    // shows once and "ctrl" in both frames before its release.
    if (s.KeyDown(Key::Escape)) out += "back ";
    if (s.KeyHeld(Key::LeftControl)) out += "ctrl ";
    if (s.KeyHeld(Key::LeftShift)) out += "shift ";
    if (s.KeyDown(Key::P)) out += "P ";
    if (s.AnyKeyHeld()) out += "any ";
    // to_string gives six decimals; four characters keep "0.30", the sum of the three wheel steps
    // scripted in one frame.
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
    // The distance grows from 100 to 200 to 300 around x 1000, putting the fingers 50, 100 and
    // then 150 to each side. One more frame lifts them where they last were.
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

TEST(InputScriptTest, TheOnScreenKeyboardTakesTypedTextToItsLimitAndClosesAsScripted) {
    using input::KeyboardStatus;
    using input::OnScreenKeyboard;
    World world;
    Host& host = world.host();
    EXPECT_FALSE(OnScreenKeyboard::Supported());
    const auto headless = OnScreenKeyboard::Open("name", 20);
    EXPECT_FALSE(headless->active());
    EXPECT_EQ(headless->status(), KeyboardStatus::LostFocus);

    OnScreenKeyboard::SetSupported(true);
    // Keyboard support is static state shared with other tests, so a destructor turns it off again
    // however this test ends.
    struct Reset {
        ~Reset() { input::OnScreenKeyboard::SetSupported(false); }
    } reset;
    // A limit of 0 means none. In the first case 10 and 11 characters make 21, so the last "u" is
    // dropped. The Cyrillic case shows that the limit counts characters, not UTF-8 bytes: six
    // letters are kept, and "!" finds no room.
    const struct {
        const char* name;
        std::string initial;
        std::size_t limit;
        std::vector<std::string> typed;
        bool done;
        std::string text;
        KeyboardStatus status;
    } cases[] = {
        {"to the limit", "", 20, {"abcdefghij", "klmnopqrstu"}, true, "abcdefghijklmnopqrst", KeyboardStatus::Done},
        {"no limit", "Manor", 0, {" of the ", "Fox"}, true, "Manor of the Fox", KeyboardStatus::Done},
        {"cut initial text", "Большой дом", 6, {"!"}, true, "Большо", KeyboardStatus::Done},
        {"cancelled", "Manor", 20, {"x"}, false, "Manorx", KeyboardStatus::Cancelled},
    };
    for (const auto& c : cases) {
        const auto session = OnScreenKeyboard::Open(c.initial, c.limit);
        EXPECT_TRUE(session->active()) << c.name;
        EXPECT_EQ(session->characterLimit(), c.limit) << c.name;
        InputScript script(host);
        for (const std::string& typed : c.typed) script.KeyboardType(typed).Then();
        c.done ? script.KeyboardDone() : script.KeyboardCancel();
        // Text typed a frame after closing must not reach the session, so the expected texts lack
        // "after".
        script.Then().KeyboardType("after").Then();
        script.Run();
        EXPECT_FALSE(session->active()) << c.name;
        EXPECT_EQ(session->status(), c.status) << c.name;
        EXPECT_EQ(session->text(), c.text) << c.name;
        EXPECT_EQ(OnScreenKeyboard::Current(), nullptr) << c.name;
    }
    // A second opening takes the keyboard from the first.
    const auto first = OnScreenKeyboard::Open("a", 0);
    const auto second = OnScreenKeyboard::Open("b", 0);
    EXPECT_EQ(first->status(), KeyboardStatus::LostFocus);
    EXPECT_EQ(OnScreenKeyboard::Current(), second);
}

}  // namespace
}  // namespace engine::host::testing
