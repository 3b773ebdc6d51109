#pragma once

#include "shared/framework/core/config_ids.h"

namespace korv {
class Profile;
}

namespace tamrows {

// What code below the configuration model (the player facts of statistics events) reads of the
// player's scenes module: the scene the character is in. The module sits above the configuration
// model and implements this interface; readers find it through the profile by the module's name
// "Scenes". Read-only; the profile's thread.
class ICurrentSceneFacts {
public:
    virtual ~ICurrentSceneFacts() = default;

    // The item id of the current scene config; None when there is none.
    virtual korv::ItemId CurrentSceneId() const = 0;

    // The profile's "Scenes" module, taken read-only, as these facts; null when no module of that
    // name is registered or the registered one does not provide them.
    static const ICurrentSceneFacts* Of(korv::Profile& profile);
};

}  // namespace tamrows
