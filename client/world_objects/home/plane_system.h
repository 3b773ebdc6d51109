#pragma once

#include <memory>

#include "client/kernel/timer.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"

namespace tamrows::client {

// Tells the server when the plane's order has ended: Plane.Update at every initialisation and at
// the order's end time (the server settles the order only once its end has passed). A client
// system, made anew on every initialisation. Main thread.
class PlaneSystem : public System<PlaneSystem> {
public:
    // Sends the update, arms the timer at the order's end and follows the module's changes.
    void Init() override;
    // Stops following the module and cancels the timer.
    void Dispose() override;

    // The module changed: the timer moves to the order's end (a passed end cancels it).
    void OnChanged();
    // Sends Plane.Update and awaits it; the answer is not used. Nothing without a profile; a
    // failure is logged by the caller (the next change or timer tries again).
    static korv::Task<void> Refresh();

    Timer* updateTimer() const { return updateTimer_.get(); }

private:
    std::unique_ptr<Timer> updateTimer_;
    korv::Subscription moduleSubscription_;
};

}  // namespace tamrows::client
