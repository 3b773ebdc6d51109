#pragma once

#include "client/gui/core/gui_context.h"
#include "client/kernel/engine_seams.h"
#include "shared/profile/value_range.h"

namespace tamrows::client::detail {

// The last frame's duration in engine seconds (the GUI context's clock).
inline float FrameTime() { return GuiContext::Current().clock().frameDuration; }

// A value drawn uniformly from the range with the engine's global random value.
inline float RandomIn(const FloatRange& range) { return range.min + (range.max - range.min) * Engine::RandomValue(); }

}  // namespace tamrows::client::detail
