/*
 * Reports a layout change whenever a clip is enabled or disabled.
 */
#include "engine/ui/rect_clip.h"

#include "engine/ui/canvas.h"

namespace engine::ui {

void RectClip::OnEnabled() { UiLayout::Changed(); }
void RectClip::OnDisabled() { UiLayout::Changed(); }

}  // namespace engine::ui
