/*
 * Feeds hand-made raw events to an InputState frame by frame and compares what it then reads. Most
 * of the behaviour is covered by one table, in which each inner list is the input of one Rebuild
 * call and Read turns the resulting state into a string to compare. The other tests cover the
 * wheel, typed text and mouse position, and events with positions that are not finite.
 */
#include "engine/input/input_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::input {
namespace {

using platform::RawInput;
using K = RawInput::Kind;

// Also serves mouse events through Button, because a raw event carries the finger and the button
// number in the same id field.
RawInput TouchEvent(K kind, int finger, float x, float y, bool indirect = false) {
    RawInput e;
    e.kind = kind;
    e.id = finger;
    e.x = x;
    e.y = y;
    e.indirect = indirect;
    return e;
}
RawInput Button(K kind, int button, float x = 0, float y = 0) { return TouchEvent(kind, button, x, y); }
RawInput KeyEvent(K kind, Key key) {
    RawInput e;
    e.kind = kind;
    e.key = key;
    return e;
}

std::string Phase(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    // Reached just for a value outside the enum.
    return "?";
}

// Rounds to the nearest whole number, so the expected strings need no decimals and a fraction
// under one half doesn't show.
std::string Num(float v) {
    std::string s = std::to_string(static_cast<int>(std::lround(v)));
    return s;
}

// What a frame of the state reads: its touches, left-button flags, and the keys' flags.
std::string Read(const InputState& s) {
    // The parts come in a fixed order: touches as the state lists them, buttons 0 to 2, the keys
    // in the order of the table below, then "any". An expected string has to follow that order,
    // whatever the order of the events was.
    std::string out;
    for (const Touch& t : s.Touches()) {
        out += std::to_string(t.fingerId) + ":" + Phase(t.phase) + "(" + Num(t.position.x) + "," + Num(t.position.y) +
               ")d(" + Num(t.delta.x) + "," + Num(t.delta.y) + ")" + (t.indirect ? "i" : "") + " ";
    }
    for (int b = 0; b < 3; ++b) {
        if (s.ButtonDown(b)) out += "down" + std::to_string(b) + " ";
        if (s.ButtonUp(b)) out += "up" + std::to_string(b) + " ";
        if (s.ButtonHeld(b)) out += "held" + std::to_string(b) + " ";
    }
    // A held key missing from this list shows up as "any" alone, so a case that uses a new key
    // needs an entry here.
    const std::pair<Key, const char*> keys[] = {{Key::Escape, "esc"},        {Key::P, "p"},
                                                {Key::LeftShift, "shift"},   {Key::LeftControl, "ctrl"},
                                                {Key::Return, "return"},     {Key::Backspace, "backspace"}};
    for (const auto& [key, name] : keys) {
        if (s.KeyDown(key)) out += std::string(name) + "-down ";
        if (s.KeyUp(key)) out += std::string(name) + "-up ";
        if (s.KeyHeld(key)) out += std::string(name) + "-held ";
    }
    if (s.AnyKeyHeld()) out += "any ";
    // Each part ends in a space; the last one is removed, and a frame with nothing to read gives
    // an empty string.
    if (!out.empty()) out.pop_back();
    return out;
}

TEST(InputStateTest, FramesOfEventsFoldIntoTheStateWithoutLosingAPress) {
    struct Case {
        const char* name;
        std::vector<std::vector<RawInput>> frames;
        std::vector<std::string> expected;  // one per frame
    };
    // An empty inner list is a frame without events, used to see what carries over. In the click
    // case button 1 gets down, up, down in one frame: the first frame reads the press, the second
    // the release, the third the second press, both later ones replayed from the waiting list. In
    // the keys case P is pressed and released in the second frame, so "p-up" appears in the third,
    // next to the release of shift, which did come in that frame. In the last case the up comes
    // before any down and is ignored.
    const Case cases[] = {
        {"a touch's life",
         {{TouchEvent(K::TouchBegin, 3, 10, 20)},
          {TouchEvent(K::TouchMove, 3, 15, 20), TouchEvent(K::TouchMove, 3, 18, 26)},
          {},
          {TouchEvent(K::TouchEnd, 3, 20, 26)},
          {}},
         {"3:began(10,20)d(0,0)", "3:moved(18,26)d(8,6)", "3:stationary(18,26)d(0,0)", "3:ended(20,26)d(2,0)", ""}},
        {"touches keep platform order, indirect ones flagged",
         {{TouchEvent(K::TouchBegin, 7, 1, 1), TouchEvent(K::TouchBegin, 2, 5, 5, true)},
          {TouchEvent(K::TouchCancel, 7, 1, 1), TouchEvent(K::TouchBegin, 4, 9, 9)}},
         {"7:began(1,1)d(0,0) 2:began(5,5)d(0,0)i", "7:cancelled(1,1)d(0,0) 2:stationary(5,5)d(0,0)i 4:began(9,9)d(0,0)"}},
        {"a touch begun and ended between two frames",
         {{TouchEvent(K::TouchBegin, 0, 4, 4), TouchEvent(K::TouchMove, 0, 6, 4), TouchEvent(K::TouchEnd, 0, 6, 4)},
          {},
          {}},
         {"0:began(6,4)d(0,0)", "0:ended(6,4)d(0,0)", ""}},
        {"a finger lifted and pressed again in one frame",
         {{TouchEvent(K::TouchBegin, 0, 1, 1)}, {TouchEvent(K::TouchEnd, 0, 1, 1), TouchEvent(K::TouchBegin, 0, 8, 8)}, {}},
         {"0:began(1,1)d(0,0)", "0:ended(1,1)d(0,0)", "0:began(8,8)d(0,0)"}},
        {"a held button reads held with no down or up",
         {{Button(K::MouseDown, 0)}, {}, {Button(K::MouseUp, 0)}, {}},
         {"down0 held0 any", "held0 any", "up0", ""}},
        {"a click between two frames gives down, then up",
         {{Button(K::MouseDown, 1), Button(K::MouseUp, 1), Button(K::MouseDown, 1)}, {}, {}},
         {"down1 held1 any", "up1", "down1 held1 any"}},
        {"keys: escape as the back key, held shift and control, a P press",
         {{KeyEvent(K::KeyDown, Key::Escape), KeyEvent(K::KeyDown, Key::LeftShift), KeyEvent(K::KeyDown, Key::LeftControl)},
          {KeyEvent(K::KeyUp, Key::Escape), KeyEvent(K::KeyDown, Key::P), KeyEvent(K::KeyUp, Key::P)},
          {KeyEvent(K::KeyUp, Key::LeftShift)},
          {KeyEvent(K::KeyUp, Key::LeftControl)}},
         {"esc-down esc-held shift-down shift-held ctrl-down ctrl-held any",
          "esc-up p-down p-held shift-held ctrl-held any", "p-up shift-up ctrl-held any", "ctrl-up"}},
        {"a repeated down and an up of a key not held change nothing",
         {{KeyEvent(K::KeyUp, Key::Return), KeyEvent(K::KeyDown, Key::Return)}, {KeyEvent(K::KeyDown, Key::Return)}},
         {"return-down return-held any", "return-held any"}},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so held keys, touches and waiting events don't leak into
        // the next one.
        InputState state;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            state.Rebuild(c.frames[f]);
            // Indexed by frame, so a case needs at least as many expected strings as it has
            // frames.
            EXPECT_EQ(Read(state), c.expected[f]) << c.name << ", frame " << f;
        }
    }
}

TEST(InputStateTest, WheelTextAndMouse) {
    InputState state;
    EXPECT_FALSE(state.mousePresent);
    RawInput notch;
    notch.kind = K::Wheel;
    notch.wheel = 1;
    RawInput text;
    text.kind = K::Text;
    text.text = "ab";
    // Three notches add up to 0.3, and the two texts are joined to "abab" although a mouse move
    // stands between them.
    std::vector<RawInput> frame{notch, notch, notch, text, Button(K::MouseMove, 0, 30, 40), text};
    state.Rebuild(frame);
    // Compared with a tolerance because 0.1 has no exact float value and the sum is rounded.
    EXPECT_FLOAT_EQ(state.ScrollWheel(), 0.3f);
    EXPECT_EQ(state.TypedText(), "abab");
    EXPECT_TRUE(state.mousePresent);
    EXPECT_EQ(state.MousePosition(), (math::Vector2{30, 40}));
    // The new frame reads -0.2 and not 0.1, which shows that the wheel starts from zero each
    // frame.
    notch.wheel = -2;
    state.Rebuild(std::vector<RawInput>{notch});
    EXPECT_FLOAT_EQ(state.ScrollWheel(), -0.2f);
    EXPECT_EQ(state.TypedText(), "");
    // The wheel clears in a frame without events, while the presence of a mouse is remembered.
    state.Rebuild({});
    EXPECT_EQ(state.ScrollWheel(), 0);
    EXPECT_TRUE(state.mousePresent);
}

TEST(InputStateTest, NonFinitePositionsAreDroppedAndLogged) {
    std::vector<std::string> lines;
    // Declared after the vector its callback writes to, so it is destroyed before that vector.
    core::Subscription listen = core::Log::Listen(
        [&](core::LogType, const std::string& text, const std::string&) { lines.push_back(text); });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    InputState state;
    // One good event and three bad ones: a NaN in x, an infinity in x and a NaN in y. That shows
    // both coordinates are checked, for touches and for the mouse.
    state.Rebuild(std::vector<RawInput>{TouchEvent(K::TouchBegin, 0, 1, 1), TouchEvent(K::TouchMove, 0, nan, 2),
                                        Button(K::MouseMove, 0, inf, 0), Button(K::MouseDown, 0, 3, nan)});
    // The touch is still at (1,1), and no button reads as down: each bad event is dropped whole,
    // not applied in part.
    EXPECT_EQ(Read(state), "0:began(1,1)d(0,0)");
    // Both mouse events were dropped, and a dropped one doesn't count as a sign of a mouse.
    EXPECT_FALSE(state.mousePresent);
    // One line per dropped event. It has to hold before lines[0] is read.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("[Input] dropped"), std::string::npos);
}

}  // namespace
}  // namespace engine::input
