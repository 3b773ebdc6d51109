#include "client/screens/home/common/temporary_event_system.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "client/gui/core/bundler_image_utils.h"
#include "client/kernel/frame_schedule.h"
#include "client/startup/initialization.h"

namespace tamrows::client {

namespace {

// The sort key of an end time: a null end lies after every set one.
std::int64_t EndKey(const ITemporaryEvent& event) {
    const korv::Timestamp end = event.endTime();
    return end.IsNull() ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(end.value);
}

}  // namespace

std::shared_ptr<engine::render::Sprite> TemporaryEventSystem::IconSprite(const std::shared_ptr<Icon>& icon) {
    if (!icon) return nullptr;
    korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(icon->assetGuid).Load(true);
    if (!load.IsCompleted()) {
        if (std::find(iconsLoading_.begin(), iconsLoading_.end(), icon.get()) == iconsLoading_.end()) {
            iconsLoading_.push_back(icon.get());
            load.OnCompleted([key = icon.get()] {
                FrameSchedule::ExecuteInMainThread(Action([key] {
                    TemporaryEventSystem& system = Current();
                    std::erase(system.iconsLoading_, key);
                    system.changed.Emit();
                }));
            });
        }
        return nullptr;
    }
    if (load.IsFaulted()) return nullptr;
    return load.GetResult();
}

TemporaryEventSystem& TemporaryEventSystem::Current() {
    // Never destroyed: features held by other statics unregister from it while the process exits,
    // after a destroyed registry would be gone.
    static TemporaryEventSystem* const system = new TemporaryEventSystem();
    return *system;
}

void TemporaryEventSystem::Reset() {
    TemporaryEventSystem& system = Current();
    system.events_.clear();
    system.lastInteracted_.reset();
    system.providers_.clear();
    system.scheduled_ = false;
}

std::vector<std::shared_ptr<ITemporaryEvent>> TemporaryEventSystem::GetVisibleEvents() const {
    struct Keyed {
        std::int64_t end;
        const std::shared_ptr<ITemporaryEvent>* event;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(events_.size());
    for (const auto& event : events_) {
        if (event->startTime().Passed()) keyed.push_back({EndKey(*event), &event});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.end < b.end; });
    std::vector<std::shared_ptr<ITemporaryEvent>> visible;
    visible.reserve(keyed.size());
    for (const Keyed& entry : keyed) visible.push_back(*entry.event);
    return visible;
}

void TemporaryEventSystem::Add(std::shared_ptr<ITemporaryEvent> event) {
    if (event == nullptr || std::find(events_.begin(), events_.end(), event) != events_.end()) return;
    events_.push_back(std::move(event));
    ScheduleUpdate();
}

void TemporaryEventSystem::Remove(const std::shared_ptr<ITemporaryEvent>& event) {
    const auto found = std::find(events_.begin(), events_.end(), event);
    if (found == events_.end()) return;
    events_.erase(found);
    if (lastInteracted_.lock() == event) lastInteracted_.reset();
    ScheduleUpdate();
}

void TemporaryEventSystem::UpdateEvents() { changed.Emit(); }

void TemporaryEventSystem::ScheduleUpdate() {
    // The registry is never destroyed, so the bound method outlives every queued call. Without a
    // scheduler there is no next frame (a tool or test that runs no frame loop): raised at once,
    // rather than making a scheduler that nothing steps. A scheduler that took updates and is gone
    // has ended with its client (the global object is torn down, and features drop their entries as
    // they die): nothing is scheduled or raised then.
    FrameSchedule* schedule = FrameSchedule::Existing();
    if (schedule == nullptr) {
        if (!scheduled_) UpdateEvents();
        return;
    }
    scheduled_ = true;
    schedule->ScheduleNextFrameUnique(Action::Of<&TemporaryEventSystem::UpdateEvents>(this));
}

void TemporaryEventSystem::SetLastInteractedEvent(std::shared_ptr<ITemporaryEvent> event) { lastInteracted_ = event; }

std::shared_ptr<ITemporaryEvent> TemporaryEventSystem::lastInteractedEvent() const { return lastInteracted_.lock(); }

std::vector<std::shared_ptr<ISpecialIconProvider>> TemporaryEventSystem::specialIconProviders() const { return providers_; }

void TemporaryEventSystem::AddSpecialIconProvider(std::shared_ptr<ISpecialIconProvider> provider) {
    if (provider == nullptr || std::find(providers_.begin(), providers_.end(), provider) != providers_.end()) return;
    providers_.push_back(std::move(provider));
    ScheduleUpdate();
}

void TemporaryEventSystem::RemoveSpecialIconProvider(const std::shared_ptr<ISpecialIconProvider>& provider) {
    if (std::erase(providers_, provider) != 0) ScheduleUpdate();
}

void InstallTemporaryEventServices(WorldObjectServices& services) {
    // The events and providers of a client run do not outlive it: a run (the process may hold
    // several) and each re-initialisation start with none, so the HUD never asks a provider of the
    // run before, whose objects are gone. The reset hook is added at each start-up, since a run's
    // end clears the hooks.
    TemporaryEventSystem::Reset();
    Initialization::OnResetStaticState.Add(Action(&TemporaryEventSystem::Reset));
    services.addTemporaryEvent = [](std::shared_ptr<ITemporaryEvent> event) { TemporaryEventSystem::Current().Add(std::move(event)); };
    services.removeTemporaryEvent = [](const std::shared_ptr<ITemporaryEvent>& event) {
        TemporaryEventSystem::Current().Remove(event);
    };
    services.addSpecialIconProvider = [](std::shared_ptr<ISpecialIconProvider> provider) {
        TemporaryEventSystem::Current().AddSpecialIconProvider(std::move(provider));
    };
    services.removeSpecialIconProvider = [](const std::shared_ptr<ISpecialIconProvider>& provider) {
        TemporaryEventSystem::Current().RemoveSpecialIconProvider(provider);
    };
    services.setLastInteractedEvent = [](std::shared_ptr<ITemporaryEvent> event) {
        TemporaryEventSystem::Current().SetLastInteractedEvent(std::move(event));
    };
    services.lastInteractedEvent = [] { return TemporaryEventSystem::Current().lastInteractedEvent(); };
}

}  // namespace tamrows::client
