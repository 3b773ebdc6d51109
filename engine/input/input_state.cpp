/*
 * Folds the platform's raw events into one readable state per frame and runs that folding from the
 * frame loop. Rebuild first clears what was valid for one frame, then applies the events held back
 * last time, then the new ones; Apply answers false for an event that has to wait. Once a finger
 * or switch has blocked, its later events wait too, which keeps their order. InputReader calls
 * Rebuild while its gate is awake and puts the gate to sleep when an empty frame would change
 * nothing.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/on_screen_keyboard.h"

namespace engine::input {
namespace {

using Kind = platform::RawInput::Kind;

// Kinds left out here, such as keys, text and the wheel, are not dropped for what their x and y
// hold.
bool HasPosition(Kind kind) {
    return kind == Kind::TouchBegin || kind == Kind::TouchMove || kind == Kind::TouchEnd ||
           kind == Kind::TouchCancel || kind == Kind::MouseMove || kind == Kind::MouseDown || kind == Kind::MouseUp;
}

bool Finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

}  // namespace

// Starts at index 1 because Apply ignores key index 0, so that entry never becomes held.
bool InputState::AnyKeyHeld() const {
    const auto held = [](const Switch& s) { return s.held; };
    return std::any_of(keys_.begin() + 1, keys_.end(), held) || std::any_of(buttons_.begin(), buttons_.end(), held);
}

bool InputState::Rebuild(std::span<const platform::RawInput> events) {
    if (idle_ && events.empty() && waiting_.empty()) return false;
    Begin();
    next_.clear();
    // Held-back events go before the new ones because they are older. Those that must wait again
    // are gathered in next_, since waiting_ can't grow while it is being walked; the swap then
    // makes them the new waiting list.
    for (const platform::RawInput& event : waiting_) {
        if (!Apply(event)) next_.push_back(event);
    }
    for (const platform::RawInput& event : events) {
        if (!Apply(event)) next_.push_back(event);
    }
    waiting_.swap(next_);
    // The down and up flags count as busy, so the frame after a release is still rebuilt to clear
    // them. A blocked switch needs no test, as it always has down or up set.
    const auto busy = [](const Switch& s) { return s.held || s.down || s.up; };
    idle_ = touches_.empty() && waiting_.empty() && wheel_ == 0 && text_.empty() &&
            std::none_of(buttons_.begin(), buttons_.end(), busy) && std::none_of(keys_.begin(), keys_.end(), busy);
    return !idle_;
}

void InputState::Begin() {
    std::erase_if(touches_, [](const Touch& t) { return Finished(t.phase); });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = {};
    }
    for (std::span<Switch> switches : {std::span<Switch>(buttons_), std::span<Switch>(keys_)}) {
        for (Switch& s : switches) s.down = s.up = s.blocked = false;
    }
    blockedFingers_.clear();
    wheel_ = 0;
    text_.clear();
}

bool InputState::Press(Switch& s, bool down) {
    // Without this, a press, release and press in one frame would lose the last press: the release
    // waits, held is still true, and the second press would look like no change.
    if (s.blocked) return false;
    if (down ? s.held : !s.held) return true;  // no change: nothing to fold
    // A frame can show one change per switch. A click reads as down now, and its release is
    // applied after Begin has cleared the flags.
    if (down ? s.up : s.down) {
        s.blocked = true;
        return false;
    }
    (down ? s.down : s.up) = true;
    s.held = down;
    return true;
}

bool InputState::Apply(const platform::RawInput& event) {
    const math::Vector2 position{event.x, event.y};
    // Returning true counts the event as handled, so it isn't kept for the next frame. This comes
    // before the switch, so a dropped mouse event doesn't set mousePresent either.
    if (HasPosition(event.kind) && !(std::isfinite(event.x) && std::isfinite(event.y))) {
        core::Log::Warning("[Input] dropped an input event whose position is not a finite number");
        return true;
    }
    switch (event.kind) {
        case Kind::TouchBegin:
        case Kind::TouchMove:
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            if (std::find(blockedFingers_.begin(), blockedFingers_.end(), event.id) != blockedFingers_.end()) return false;
            const auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == event.id; });
            const auto block = [&] {
                blockedFingers_.push_back(event.id);
                return false;
            };
            // A begin for a finger that is still down restarts its touch in the same slot, so the
            // order of the touches stays as it was.
            if (event.kind == Kind::TouchBegin) {
                if (it == touches_.end()) {
                    touches_.push_back({event.id, TouchPhase::Began, position, {}, event.indirect});
                } else if (Finished(it->phase)) {
                    return block();  // pressed again after it lifted this frame: next frame
                } else {
                    *it = {event.id, TouchPhase::Began, position, {}, event.indirect};
                }
                return true;
            }
            // Events of an unknown finger are dropped. Events of a finger that finished this frame
            // wait, because its slot still has to read as Ended or Cancelled.
            if (it == touches_.end() || Finished(it->phase)) return it == touches_.end() || block();
            // An end in the frame of the begin would overwrite Began, so nobody would see the
            // touch start.
            if (event.kind != Kind::TouchMove && it->phase == TouchPhase::Began) return block();
            // Deltas add up over the frame: from (10,20), moves to (15,20) and (18,26) give (5,0)
            // + (3,6) = (8,6).
            if (it->phase != TouchPhase::Began) it->delta = it->delta + (position - it->position);
            it->position = position;
            if (event.kind == Kind::TouchEnd) {
                it->phase = TouchPhase::Ended;
            } else if (event.kind == Kind::TouchCancel) {
                it->phase = TouchPhase::Cancelled;
            } else if (it->phase == TouchPhase::Stationary) {
                it->phase = TouchPhase::Moved;
            }
            return true;
        }
        case Kind::MouseMove:
            mousePresent = true;
            mouse_ = position;
            return true;
        case Kind::MouseDown:
        case Kind::MouseUp:
            mousePresent = true;
            if (!Valid(event.id)) return true;
            // A held-back click leaves the mouse position alone; it sets it when it is applied.
            if (!Press(buttons_[event.id], event.kind == Kind::MouseDown)) return false;
            mouse_ = position;
            return true;
        case Kind::Wheel:
            if (std::isfinite(event.wheel)) wheel_ += 0.1f * event.wheel;
            return true;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const int index = Index(event.key);
            // The upper bound protects the array, as the index comes straight from the event.
            if (index <= 0 || index >= platform::kKeyCount) return true;
            return Press(keys_[index], event.kind == Kind::KeyDown);
        }
        case Kind::Text:
            text_ += event.text;
            return true;
        case Kind::KeyboardText:
        case Kind::KeyboardDone:
        case Kind::KeyboardCancel:
        case Kind::KeyboardLostFocus:
            // Handed on at once and never held back, and kept out of the typed text.
            OnScreenKeyboard::Apply(event);
            return true;
    }
    return true;
}

InputReader::InputReader(loop::FrameLoop& loop, platform::PlatformRunner& runner) : runner_(runner) {
    gate_ = loop.AttachAsleep(loop::Phase::PlatformEvents, [this] {
        if (!state_.Rebuild(runner_.Input())) gate_.Sleep();
    });
    // The loop skips a sleeping gate, so input arriving after an idle spell has to wake it.
    runner_.SetInputHook([this] { gate_.Wake(); });
}

// The hook captures this object, so it is removed before the gate it wakes is destroyed.
InputReader::~InputReader() { runner_.SetInputHook(nullptr); }

}  // namespace engine::input
