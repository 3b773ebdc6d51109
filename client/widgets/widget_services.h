#pragma once

#include <functional>

#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {

// What later subsystems give the widgets: function slots with neutral defaults, so the widgets
// run before they exist. Commerce fills the money purchase screen and the web-token box. Replace
// members to install them; Reset puts the defaults back. Main thread.
struct WidgetServices {
    // The money packages screen: none (nothing opens).
    std::function<void()> purchaseMoney = [] {};
    // The web-token message box for the stack: none.
    std::function<void(const configs::ItemStack&)> showWebTokens = [](const configs::ItemStack&) {};

    static WidgetServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
