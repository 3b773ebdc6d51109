#include "client/screens/home/common/temporary_event_system.h"

namespace tamrows::client {

// Neutral stand-in definitions; the registry's behaviour is built beside its tests.
TemporaryEventSystem& TemporaryEventSystem::Current() {
    static TemporaryEventSystem system;
    return system;
}
void TemporaryEventSystem::Reset() {}
std::vector<std::shared_ptr<ITemporaryEvent>> TemporaryEventSystem::GetVisibleEvents() const { return events_; }
void TemporaryEventSystem::Add(std::shared_ptr<ITemporaryEvent>) {}
void TemporaryEventSystem::Remove(const std::shared_ptr<ITemporaryEvent>&) {}
void TemporaryEventSystem::SetLastInteractedEvent(std::shared_ptr<ITemporaryEvent>) {}
std::shared_ptr<ITemporaryEvent> TemporaryEventSystem::lastInteractedEvent() const { return nullptr; }
std::vector<std::shared_ptr<ISpecialIconProvider>> TemporaryEventSystem::specialIconProviders() const { return providers_; }
void TemporaryEventSystem::AddSpecialIconProvider(std::shared_ptr<ISpecialIconProvider>) {}
void TemporaryEventSystem::RemoveSpecialIconProvider(const std::shared_ptr<ISpecialIconProvider>&) {}
void InstallTemporaryEventServices(WorldObjectServices&) {}

}  // namespace tamrows::client
