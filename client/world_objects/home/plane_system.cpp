/*
 * Sends Plane.Update at initialisation and again when the timer reaches the order's end; module
 * changes move that timer.
 */
#include "client/world_objects/home/plane_system.h"

#include "shared/modules/home/plane.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {
korv::Timestamp PlaneEndTime() {
    // Without a profile there is no end time to read, and Refresh sends nothing either.
    return korv::Profile::current() != nullptr ? modules::Plane::InstanceReadonly().endTime : korv::Timestamp::Null;
}
}  // namespace

void PlaneSystem::Init() {
    System<PlaneSystem>::Init();
    AwaitableExtensions::Eat(Refresh());
    // Refresh is static and the callback captures nothing, so a request still running does not
    // depend on this system's lifetime.
    updateTimer_ = std::make_unique<Timer>(Action([] { AwaitableExtensions::Eat(Refresh()); }));
    updateTimer_->Schedule(PlaneEndTime());
    if (korv::Profile::current() != nullptr) {
        moduleSubscription_ = modules::Plane::Changed([this] { OnChanged(); });
    }
}

void PlaneSystem::Dispose() {
    moduleSubscription_ = korv::Subscription();
    updateTimer_.reset();
}

void PlaneSystem::OnChanged() {
    if (updateTimer_) updateTimer_->Reschedule(PlaneEndTime());
}

korv::Task<void> PlaneSystem::Refresh() {
    if (korv::Profile::current() == nullptr) co_return;
    auto request = std::make_shared<modules::Plane::Update>();
    co_await *request;
}

}  // namespace tamrows::client
