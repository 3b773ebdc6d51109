#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "client/world_objects/world_object_services.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/render/sprite.h"
#include "shared/profile/icon.h"

namespace tamrows::client {

// ISpecialIconProvider (a feature's live icon on the main screen) is declared with the world
// objects' services, whose provider slots this registry fills.

// The temporary events the HUD lists as side icons: the features add and remove them through
// WorldObjectServices' side-list slots, which this registry fills; the special-icon providers; and
// the event the player last tapped. Every change of the events or the providers raises `changed`
// once, on the next frame (FrameSchedule), however many changes the frame made; UpdateEvents
// raises it at once. Main thread.
class TemporaryEventSystem {
public:
    // The registry of this process (Reset empties it: events, providers and the last interacted
    // event; the subscribers of `changed` stay, they hold their own tokens).
    static TemporaryEventSystem& Current();
    static void Reset();

    // The visible events: those whose start time has passed (a null start counts as passed),
    // ordered by end time with open-ended ones (a null end) last; events with equal ends keep the
    // order they were added in. Read afresh at each call, so an event whose end moved takes its
    // new place and one whose start came is listed from then on. An exception of an event's times
    // passes to the caller.
    std::vector<std::shared_ptr<ITemporaryEvent>> GetVisibleEvents() const;
    // Adds the event (nothing for null or for an event already there), then raises `changed` on
    // the next frame.
    void Add(std::shared_ptr<ITemporaryEvent> event);
    // Removes the event (nothing, and no `changed`, when absent), then raises `changed` on the
    // next frame; a removed event stops being the last interacted one.
    void Remove(const std::shared_ptr<ITemporaryEvent>& event);
    // Whether any registered event, visible or not yet, is a T (subclasses count).
    template <class T>
    bool HasTemporaryEvent() const {
        static_assert(std::is_polymorphic_v<T>, "HasTemporaryEvent needs a class of the side list");
        for (const auto& event : events_) {
            if (dynamic_cast<const T*>(event.get()) != nullptr) return true;
        }
        return false;
    }
    // Raises `changed` now: a feature whose icon shows something new (a restarted countdown, a
    // mark) calls it; the game event system calls it at each pass.
    void UpdateEvents();
    // Raised on the next frame after changes of the events or providers, and by UpdateEvents.
    engine::core::Signal<> changed;

    // The sprite of a side icon's picture once it is loaded; null while it loads, without an icon
    // or when its load failed. A side icon listed while its sprite loads would stay blank, so the
    // end of the load raises `changed` once (on the main thread), which lists the events again
    // with the sprite.
    std::shared_ptr<engine::render::Sprite> IconSprite(const std::shared_ptr<Icon>& icon);

    // The event the player last tapped, held weakly: none once it is removed or gone.
    void SetLastInteractedEvent(std::shared_ptr<ITemporaryEvent> event);
    std::shared_ptr<ITemporaryEvent> lastInteractedEvent() const;

    // The providers in the order they were added; adding one already there, or null, does nothing.
    // Adding or removing one raises `changed` on the next frame (nothing when absent).
    std::vector<std::shared_ptr<ISpecialIconProvider>> specialIconProviders() const;
    void AddSpecialIconProvider(std::shared_ptr<ISpecialIconProvider> provider);
    void RemoveSpecialIconProvider(const std::shared_ptr<ISpecialIconProvider>& provider);

private:
    // Asks the frame scheduler for one UpdateEvents on the next frame; raises `changed` at once when
    // no scheduler has existed since the last Reset (a tool or test without a frame loop). Once the
    // scheduler the registry used is gone, the client is being torn down (features unregister as
    // their objects die): nothing is scheduled or raised, as the subscribers may be gone too and a
    // new scheduler would be made on the dying global object.
    void ScheduleUpdate();

    std::vector<std::shared_ptr<ITemporaryEvent>> events_;
    std::weak_ptr<ITemporaryEvent> lastInteracted_;
    std::vector<std::shared_ptr<ISpecialIconProvider>> providers_;
    // The icons whose sprite is still loading, each with one refresh waiting for its load.
    std::vector<const Icon*> iconsLoading_;
    // Whether a frame scheduler took this registry's updates since the last Reset.
    bool scheduled_ = false;
};

// Empties the registry, points WorldObjectServices' side-list, special-icon and last-interacted
// slots at it, and has it emptied again with the client's static state at each re-initialisation
// (Initialization::ResetStaticState). Start-up of each client run (the client program calls it).
void InstallTemporaryEventServices(WorldObjectServices& services);

}  // namespace tamrows::client
