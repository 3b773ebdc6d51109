#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/input/input_state.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/pointer_events.h"

namespace engine::ui {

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

}  // namespace engine::ui
