#pragma once

#include "engine/core/subscription.h"
#include "engine/loop/frame_loop.h"

namespace engine::ui {

// Attaches the UI's layout work (UiLayout::Run) to `loop`'s layout phase while the subscription lives.
[[nodiscard]] core::Subscription AttachUiLayout(loop::FrameLoop& loop);

}  // namespace engine::ui
