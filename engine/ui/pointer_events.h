#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/enabled_set.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/input/input_state.h"
#include "engine/loop/frame_loop.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_data.h"

namespace engine::ui {

class InputModule;

// The event system: the selected object, the drag threshold and the UI under a pointer. In the
// pointer phase (6) the current one runs the first active, enabled input module on its object,
// which turns the frame's input into pointer events. The current event system is, of those
// enabled, the one enabled last. Main thread.
class PointerEvents : public core::Component {
public:
    // Pixels a pointer moves from its press before a drag begins.
    float dragThreshold = 10;
    // The object selected when the module activates with nothing selected.
    core::ObjectRef<core::SceneObject> firstSelected;

    core::SceneObject* Selected() const { return selected_.Get(); }
    // Selects `object` (nullptr: nothing): the old one is told of the deselection, then the new
    // one of the selection. A selection made while one is being told is refused and logged.
    void SetSelected(core::SceneObject* object);
    // Replaces `hits` with every enabled hit tester's hits under the pointer's position, best first.
    void HitAll(const PointerData& data, std::vector<UiHit>& hits) const;
    // Whether pointer `pointerId` is over a UI object.
    bool IsPointerOverUi(int pointerId = -1) const;
    // The event system in use, or nullptr.
    static PointerEvents* Current();

    // What the running module reads: the frame's input, the unscaled time and the focus.
    const input::InputState& Input() const { return *input_; }
    double Time() const { return time_; }
    bool Focused() const { return focused_; }
    // The module running now, or nullptr.
    InputModule* Module() const;

    // The pointer phase's work: activates the first active, enabled module on the object (the
    // one running before deactivated) and runs it; a throwing module is logged.
    void Run(const input::InputState& input, double time, bool focused);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    core::ObjectRef<core::SceneObject> selected_;
    core::ObjectRef<InputModule> module_;
    const input::InputState* input_ = nullptr;
    double time_ = 0;
    bool focused_ = true;
    bool selecting_ = false;
    std::uint64_t enabledAt_ = 0;
    core::EnabledSet<PointerEvents>::Member member_;
};

// Runs the current event system in a loop's pointer phase, with `input` (rebuilt in phase 2),
// asleep while no event system is enabled. Detaches when destroyed. Main thread.
class PointerEventsAttachment {
public:
    PointerEventsAttachment(loop::FrameLoop& loop, const input::InputState& input);
    ~PointerEventsAttachment();
    PointerEventsAttachment(const PointerEventsAttachment&) = delete;
    PointerEventsAttachment& operator=(const PointerEventsAttachment&) = delete;
    // Wakes every attachment (an event system was enabled).
    static void WakeAll();

private:
    core::Signal<>::Gate gate_;
};

}  // namespace engine::ui
