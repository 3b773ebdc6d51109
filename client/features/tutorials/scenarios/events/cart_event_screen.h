#pragma once

#include <vector>

#include "client/features/tutorials/scenarios/events/event_screen_contracts.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

class UIObject;

// What the cart event's tutorials read of its event screen (the live events implement it).
class ICartGameEventScreen : public ICommonGameEventScreen {
public:
    // The order views, in list order.
    virtual std::vector<engine::core::SceneObject*> orders() const = 0;
    // The bonus reward's object; a click on it opens the award tooltip.
    virtual engine::core::SceneObject* bonusRewardIcon() const = 0;
    // The open award tooltip, or null.
    virtual UIObject* awardToolTip() const = 0;
};

}  // namespace tamrows::client
