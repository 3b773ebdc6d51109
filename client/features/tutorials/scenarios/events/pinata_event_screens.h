#pragma once

#include <vector>

#include "client/features/tutorials/scenarios/events/event_screen_contracts.h"
#include "client/world_objects/features/scene_virtual_objects_system.h"
#include "engine/core/scene_object.h"
#include "shared/configs/live/events/pinata_event.h"
#include "shared/profile/cloud_id.h"

namespace tamrows::client {

// The scene virtual-object provider of a pinata event: its pinatas by the cloud cell they stand in.
using PinataVirtualObjectsProvider = ISceneVirtualObjectsProvider<CloudId, configs::SpawnedPinataObject>;

// What the pinata tutorials read of the pinata event's client behaviour, which the live events
// implement: its progress (the spawned-object records) and itself as the provider of its pinatas
// on the loaded scene. Main thread.
class IPinataGameEventBehaviour {
public:
    virtual ~IPinataGameEventBehaviour() = default;
    // The event's progress; null while the event has none.
    virtual const configs::PinataEventProgress* eventProgress() const = 0;
    virtual PinataVirtualObjectsProvider& virtualObjectsProvider() = 0;
};

// What the pinata tutorials read of the pinata event's screen, which the live events implement: the
// free bat shown for the tutorial, the hit button and the pinata's drop awards, besides the tabs of
// every event screen. A part the screen does not have is null. Main thread.
class IPinataGameEventScreen : public ICommonGameEventScreen {
public:
    virtual engine::core::SceneObject* pinataTutorial() const = 0;
    virtual engine::core::SceneObject* hitButton() const = 0;
    virtual engine::core::SceneObject* pinataDropAwards() const = 0;
};

// What the lucky-draw tutorial reads of the lucky-draw screen, which the commerce screens
// implement: the container of its reward list and the objects of its draw slots. Main thread.
class IGachaScreen {
public:
    virtual ~IGachaScreen() = default;
    virtual engine::core::SceneObject* rewardsList() const = 0;
    virtual std::vector<engine::core::SceneObject*> items() const = 0;
};

}  // namespace tamrows::client
