#pragma once

#include <cstdint>
#include <memory>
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
// which turns the frame's input into pointer events. The current event system is the one enabled
// last (another enabled one when it is disabled). Main thread.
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

// The base of an input module, a component beside the event system: the table of pointers, and
// the steps every module takes (filling a pointer from a touch or the mouse, hover enter and exit,
// the selected object's update). Main thread.
class InputModule : public core::Component {
public:
    static constexpr int kMouseLeft = -1, kMouseRight = -2, kMouseMiddle = -3;

    InputModule() = default;
    // A module's pointers are its own: a copied object gets a fresh module of its own making.
    InputModule(const InputModule&) = delete;
    InputModule& operator=(const InputModule&) = delete;

    // A pointer as one frame of input fills it.
    struct Filled {
        PointerData& data;
        bool pressed;   // pressed this frame
        bool released;  // released this frame
    };

    // The pointer with `id`, made when missing and `create` is set; otherwise nullptr.
    PointerData* PointerFor(int id, bool create);
    void Remove(int id);
    // The pointers, in the order they were made.
    const std::vector<std::unique_ptr<PointerData>>& Pointers() const { return pointers_; }

    // Fills the finger's pointer from `touch`: position, delta, the hit under it, and the frame's press and release.
    Filled FillTouch(const input::Touch& touch);
    // Fills the pointer of mouse button `button` (0 to 2) likewise; the right and middle buttons
    // take the hit found for the left one this frame.
    Filled FillMouse(int button);
    // Sends hover exit to the objects the pointer left and enter to those it entered, up to the
    // ancestor the old and new objects share.
    void ProcessMove(PointerData& data) { EnterAndExit(data, data.currentObject.Get()); }
    // The selected object's update event.
    void SendSelectedUpdate();

    // One frame of input.
    virtual void Process() = 0;
    // Called when the event system starts (stops) running this module: selects the selected
    // object or the first selected one (clears the selection).
    virtual void Activate();
    virtual void Deactivate();

    // The event system on the own object (nullptr when none).
    PointerEvents* Events() const { return Get<PointerEvents>(); }

protected:
    // Hover exit and enter for a pointer now over `target` (nullptr: exits everything).
    void EnterAndExit(PointerData& data, core::SceneObject* target);

private:
    std::vector<std::unique_ptr<PointerData>> pointers_;
    std::vector<UiHit> hits_;
    std::uint64_t leftFilled_ = 0, fills_ = 0;
};

// The default module: presses and releases of direct touches, or, without touches, the mouse's
// three buttons and wheel; clicks (counted on the same object within 0.3 s), drags past the event
// system's threshold (begin, drag, end, and the drop on the object under the release; a drag is
// not a click), wheel scrolls. Without the focus it ignores input, releasing a dragging pointer
// once as over its current object. Main thread.
class DefaultPointerModule : public InputModule {
public:
    static constexpr double kClickInterval = 0.3;

    void Process() override;
    // Whether a drag starts: the threshold is not used or the pointer moved at least `threshold` pixels.
    static bool ShouldStartDrag(math::Vector2 press, math::Vector2 current, float threshold, bool useThreshold);

protected:
    void ProcessPress(PointerData& data, bool touch);
    void ProcessRelease(PointerData& data, bool touch);
    void ProcessDrag(PointerData& data);

private:
    struct LastPress {
        int pointerId;
        core::ObjectRef<core::SceneObject> object;
        double time;
        int count;
    };
    std::vector<LastPress> lastPresses_;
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
