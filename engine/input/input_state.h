#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/math/vector.h"
#include "engine/platform/platform_runner.h"
#include "engine/platform/raw_input.h"

namespace engine::input {

using platform::Key;

// Where a touch is in its life this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen (or an indirect touch) as of this frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    math::Vector2 position{};
    // Moved since the last frame (zero in the frame it began).
    math::Vector2 delta{};
    bool indirect = false;
};

// The input of the current frame, rebuilt once a frame from the platform's events. A change of a
// finger, button or key that would hide an earlier one in the same frame (a press and a release
// between two frames) waits for the next frame, with the events after it, so no press is lost:
// the press reads this frame, the release the next. Events with a position that is not a finite
// number are dropped and logged. Main thread.
class InputState {
public:
    // Whether a mouse is there: set once the platform reported any mouse event.
    bool mousePresent = false;

    // Folds the frame's events (in the order they came) into the state, after those held back
    // from the last frame. Whether a frame without events would still change it (something is
    // held, waiting, or read for this frame only).
    bool Rebuild(std::span<const platform::RawInput> events);

    // The touches in the order the platform first reported them; an ended or cancelled one reads
    // so for one frame and is gone the next.
    const std::vector<Touch>& Touches() const { return touches_; }
    math::Vector2 MousePosition() const { return mouse_; }
    // Mouse button `button` (0 left, 1 right, 2 middle) went down, went up, or is held this frame.
    bool ButtonDown(int button) const { return Valid(button) && buttons_[button].down; }
    bool ButtonUp(int button) const { return Valid(button) && buttons_[button].up; }
    bool ButtonHeld(int button) const { return Valid(button) && buttons_[button].held; }
    // The wheel's movement this frame: 0.1 a notch, up positive.
    float ScrollWheel() const { return wheel_; }
    bool KeyDown(Key key) const { return keys_[Index(key)].down; }
    bool KeyUp(Key key) const { return keys_[Index(key)].up; }
    bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
    // Any key or mouse button held.
    bool AnyKeyHeld() const;
    // The text typed this frame.
    const std::string& TypedText() const { return text_; }

private:
    struct Switch {
        bool down = false, up = false, held = false;
        // A change of this frame waits for the next one.
        bool blocked = false;
    };
    static bool Valid(int button) { return button >= 0 && button < 3; }
    static int Index(Key key) { return static_cast<int>(key); }
    // Applies `event`; false when it has to wait for the next frame.
    bool Apply(const platform::RawInput& event);
    bool Press(Switch& s, bool down);
    void Begin();

    std::vector<Touch> touches_;
    // The fingers whose events wait for the next frame.
    std::vector<int> blockedFingers_;
    std::array<Switch, 3> buttons_{};
    std::array<Switch, platform::kKeyCount> keys_{};
    math::Vector2 mouse_{};
    float wheel_ = 0;
    std::string text_;
    std::vector<platform::RawInput> waiting_;
    std::vector<platform::RawInput> next_;
    // Nothing is held, waiting or changed: a frame without events has nothing to reset.
    bool idle_ = true;
};

// Rebuilds an InputState from a runner's input events in each frame's platform-events phase
// (before the application's signals), asleep while no input came and nothing is held, so an idle
// frame costs nothing. Detaches when destroyed; the runner must outlive it. Main thread.
class InputReader {
public:
    InputReader(loop::FrameLoop& loop, platform::PlatformRunner& runner);
    ~InputReader();
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;
    const InputState& State() const { return state_; }
    InputState& State() { return state_; }

private:
    InputState state_;
    platform::PlatformRunner& runner_;
    core::Signal<>::Gate gate_;
};

}  // namespace engine::input
