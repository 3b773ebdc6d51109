#include "engine/ui/ui_layout.h"

#include "engine/ui/canvas.h"

namespace engine::ui {

core::Subscription AttachUiLayout(loop::FrameLoop& loop) { return loop.Attach(loop::Phase::Layout, &UiLayout::Run); }

}  // namespace engine::ui
