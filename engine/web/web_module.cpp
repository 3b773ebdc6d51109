/*
 * Keeps weak references to the calls on their way, so that Track wakes the time-out check, Forget
 * drops entries, and CheckTimeouts puts itself to sleep once it finds the list empty.
 */
#include "engine/web/web_module.h"

#include <algorithm>

#include "engine/web/detail/web_call.h"

namespace engine::web {

WebModule::WebModule(loop::FrameLoop& loop, WebTransport& transport)
    : loop_(loop), transport_(transport),
      attached_(loop.AttachAsleep(loop::Phase::MainThread, [this] { CheckTimeouts(); })) {}

void WebModule::Track(const std::shared_ptr<detail::WebCall>& call) {
    live_.push_back(call);
    attached_.Wake();
}

void WebModule::Forget(const detail::WebCall* call) {
    std::erase_if(live_, [call](const std::weak_ptr<detail::WebCall>& entry) {
        auto live = entry.lock();
        // Entries whose call is gone are dropped too, so expired ones do not keep the check awake.
        return !live || live.get() == call;
    });
}

void WebModule::CheckTimeouts() {
    if (live_.empty()) {
        attached_.Sleep();
        return;
    }
    // A request's callbacks may end or destroy other requests, so the check runs over a copy.
    const auto live = live_;
    const double now = loop_.clock.realTimeSinceStart;
    for (const auto& entry : live) {
        if (auto call = entry.lock()) call->CheckTimeout(now);
    }
}

}  // namespace engine::web
