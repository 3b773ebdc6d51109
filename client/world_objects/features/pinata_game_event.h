#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "shared/configs/live/events/pinata_event.h"

namespace tamrows::client {

class PinataEntityBehaviour;

// What a pinata asks of the pinata game event that spawned it: the event's config (also the source
// of the energy it asks for), its tutorial marks and its delayed tutorials. The event's client
// behaviour of the live events implements it, as the scene virtual objects provider of its
// pinatas; it outlives every pinata it spawns. Main thread.
class IPinataGameEvent {
public:
    virtual ~IPinataGameEvent() = default;
    virtual std::shared_ptr<configs::PinataGameEventData> data() const = 0;
    // The event module's record of the pinata of that key as it stands now; none once the event no
    // longer lists it.
    virtual std::optional<configs::SpawnedPinataObject> FindPinata(std::int32_t eventId) const = 0;
    // Whether the event's tutorial of that number has been completed.
    virtual bool IsTutorialCompleted(std::int32_t index) const = 0;
    // Queues the tutorial that introduces a freshly spawned pinata (the event's tutorial number 1)
    // as a delayed automatic popup.
    virtual void StartSpawnedObjectTutorial(PinataEntityBehaviour& pinata) = 0;
};

}  // namespace tamrows::client
