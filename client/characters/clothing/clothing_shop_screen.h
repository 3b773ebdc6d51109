#pragma once

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"

namespace tamrows::client {

// The pattern shop: sells the patterns of the active clothing set. Main thread.
class ClothingShopScreen : public UIScreen<> {
public:
    // Opens the shop; its promise.
    static GUIPromise<ClothingShopScreen> Show();
    // A set is active that the shop has not been shown with yet.
    static bool HasNewShopSet();
};

}  // namespace tamrows::client
