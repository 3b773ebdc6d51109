#pragma once

#include "client/screens/home/tools/tool_screen.h"

namespace tamrows::client {

// The plain tool screen that hosts drag buttons (the seed, harvest and multi-production tools):
// true when it closes through its own action. Main thread.
class ButtonsToolScreen : public ToolScreen<bool> {
protected:
    ButtonsToolScreen() = default;
    ButtonsToolScreen(const ButtonsToolScreen& other) : ToolScreen<bool>(other) {}
};

}  // namespace tamrows::client
