#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/ui_component.h"

namespace engine::ui {

// Clips the maskable graphics below its object (not its own) to its object's rect, in drawing and
// in hit testing; nested clips intersect. Switched on and off with its enabled flag, read at each
// draw and hit. Main thread.
class RectClip : public UiComponent {
public:
    RectClip() : UiComponent(kClip) {}
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine::ui
