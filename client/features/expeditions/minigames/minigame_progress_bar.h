#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client {

// A horizontal fill bar: its `bar` rect's right anchor follows the progress 0 to 1; the bar object
// is hidden at 0.01 and below. Authored: `bar`. Main thread.
class MinigameProgressBar final : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::ui::UiRect> bar;

    float floatProgress() const { return floatProgress_; }
    // Shows the progress `p` at once (stopping nothing).
    void SetProgress01(float p);
    void SetProgress(float value, float max) { SetProgress01(value / max); }
    // Stops a running animation and moves the progress towards value / max by critically damped
    // smoothing over `time` seconds, ending exactly on the target.
    void AnimateProgress(float value, float max, float time);

private:
    engine::loop::RoutineTask Animate(float target, float time);

    float floatProgress_ = 0;
    float velocity_ = 0;
    engine::loop::RoutineHandle animation_;

public:
    BOOST_DESCRIBE_CLASS(MinigameProgressBar, (), (bar), (), ())
};

}  // namespace tamrows::client
