#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/subscription.h"
#include "engine/loop/frame_loop.h"
#include "engine/web/web_transport.h"

namespace engine::web {

namespace detail {
class WebCall;
}

// The web requests of one frame loop: they are carried by one transport, their answers reach the
// main thread through the loop's queue, and their time-outs are checked on the loop's real time
// in the main-thread phase, after the answers that arrived. Main thread.
class WebModule {
public:
    // Requests of `loop` over `transport`; both must outlive the module, and the module its requests.
    WebModule(loop::FrameLoop& loop, WebTransport& transport);
    WebModule(const WebModule&) = delete;
    WebModule& operator=(const WebModule&) = delete;

    loop::FrameLoop& Loop() const { return loop_; }
    WebTransport& Transport() const { return transport_; }
    // Requests sent and not yet done.
    std::size_t Active() const { return live_.size(); }

private:
    friend class detail::WebCall;
    void Track(const std::shared_ptr<detail::WebCall>& call);
    void Forget(const detail::WebCall* call);
    void CheckTimeouts();

    loop::FrameLoop& loop_;
    WebTransport& transport_;
    std::vector<std::weak_ptr<detail::WebCall>> live_;
    // Awake while a request is live.
    core::Signal<>::Gate attached_;
};

}  // namespace engine::web
