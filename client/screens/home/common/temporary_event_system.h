#pragma once

#include <memory>
#include <vector>

#include "client/world_objects/world_object_services.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"

namespace tamrows::client {

class CustomizableMainScreenIcon;

// A feature that puts a live icon of its own on the main screen (a timed gift, an event's
// progress): asked by the HUD at each refresh of its side icons.
class ISpecialIconProvider {
public:
    virtual ~ISpecialIconProvider() = default;
    // The feature's icon under `parent` (spawned or reused), or null when it shows none now.
    virtual CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject& parent) = 0;
};

// The temporary events the HUD lists as side icons: the features add and remove them through
// WorldObjectServices' side-list slots, which this registry fills; the special-icon providers; and
// the event the player last tapped. Main thread.
class TemporaryEventSystem {
public:
    // The registry of this process (Reset empties it).
    static TemporaryEventSystem& Current();
    static void Reset();

    // The visible events, ordered by end time with open-ended ones last.
    std::vector<std::shared_ptr<ITemporaryEvent>> GetVisibleEvents() const;
    void Add(std::shared_ptr<ITemporaryEvent> event);
    void Remove(const std::shared_ptr<ITemporaryEvent>& event);
    // Raised after every change of the visible events.
    engine::core::Signal<> changed;

    void SetLastInteractedEvent(std::shared_ptr<ITemporaryEvent> event);
    std::shared_ptr<ITemporaryEvent> lastInteractedEvent() const;

    std::vector<std::shared_ptr<ISpecialIconProvider>> specialIconProviders() const;
    void AddSpecialIconProvider(std::shared_ptr<ISpecialIconProvider> provider);
    void RemoveSpecialIconProvider(const std::shared_ptr<ISpecialIconProvider>& provider);

private:
    std::vector<std::shared_ptr<ITemporaryEvent>> events_;
    std::weak_ptr<ITemporaryEvent> lastInteracted_;
    std::vector<std::shared_ptr<ISpecialIconProvider>> providers_;
};

// Points WorldObjectServices' side-list, special-icon and last-interacted slots at the registry.
void InstallTemporaryEventServices(WorldObjectServices& services);

}  // namespace tamrows::client
