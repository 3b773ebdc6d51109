#pragma once

#include "client/gui/core/gui_context.h"
#include "engine/input/input_state.h"

namespace tamrows::client::detail {

// Whether the left Control key of a desktop keyboard is held (false without a GUI context or its
// input). Main thread.
inline bool LeftControlHeld() {
    GuiContext* context = GuiContext::Existing();
    return context != nullptr && context->input && context->input().KeyHeld(engine::input::Key::LeftControl);
}

}  // namespace tamrows::client::detail
