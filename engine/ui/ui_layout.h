#pragma once

#include "engine/core/signal.h"
#include "engine/loop/frame_loop.h"

namespace engine::ui {

// The UI's layout work (UiLayout::Run) in a loop's layout phase, asleep while no canvas is
// enabled: enabling a canvas wakes it, and a layout phase that finds none puts it back to sleep,
// so a frame without UI costs what an empty phase does. Detaches when destroyed. Main thread.
class UiLayoutAttachment {
public:
    explicit UiLayoutAttachment(loop::FrameLoop& loop);
    ~UiLayoutAttachment();
    UiLayoutAttachment(const UiLayoutAttachment&) = delete;
    UiLayoutAttachment& operator=(const UiLayoutAttachment&) = delete;

    bool Awake() const { return gate_.Awake(); }
    // Wakes every attachment (a canvas was enabled).
    static void WakeAll();

private:
    core::Signal<>::Gate gate_;
};

}  // namespace engine::ui
