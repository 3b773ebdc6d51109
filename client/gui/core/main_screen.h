#pragma once

#include "engine/core/scene_object.h"

namespace tamrows::client {

// What the screen stack knows of the main HUD screen: a screen implementing this is the main
// screen (CloseAllScreens and GetMainScreenWaitTask look for it); its banner container holds the
// main-screen notifications.
class IMainScreen {
public:
    virtual ~IMainScreen() = default;
    // The parent of the main-screen banners, or null.
    virtual engine::core::SceneObject* bannerContainer() = 0;
};

}  // namespace tamrows::client
