#pragma once

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client {

// The clothing-set screen: the active set of the pattern shop as a collection. Main thread.
class ClothingSetScreen : public UIScreen<> {
public:
    // Opens the screen; its promise.
    static GUIPromise<ClothingSetScreen> Show();
    // The collection state of the active set.
    static modules::ClothesCollectionState GetCurrentSetState();
};

}  // namespace tamrows::client
