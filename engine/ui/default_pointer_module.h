#pragma once

#include <vector>

#include "engine/core/object_ref.h"
#include "engine/math/vector.h"
#include "engine/ui/input_module.h"

namespace engine::ui {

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

}  // namespace engine::ui
