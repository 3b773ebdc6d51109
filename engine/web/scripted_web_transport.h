#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subscription.h"
#include "engine/loop/frame_loop.h"
#include "engine/web/web_transport.h"

namespace engine::web {

// What the scripted transport does for one address.
struct ScriptedAnswer {
    int status = 200;
    std::string reason = {};
    WebHeaders headers = {};
    std::string body = {};
    // Bytes of the body written per frame; 0: the whole body in the first frame.
    std::size_t bytesPerFrame = 0;
    // The body stops after this many bytes and the request then stalls (a trickle that stops).
    std::size_t stopAfter = SIZE_MAX;
    // Fail without an answer, with this error, when not empty.
    std::string failure = {};
    // Never answer.
    bool stall = false;
};

// A transport without sockets for tests: each address answers, fails, stalls or trickles as
// scripted, stepped in the clocks phase of each frame after the request started (so an answer
// reaches the request in the same frame's main-thread phase). It records every request with its
// body. An address without a script fails with "No script for <address>". Main thread.
class ScriptedWebTransport final : public WebTransport {
public:
    // A request as it reached the transport.
    struct Recorded {
        std::string method;
        std::string url;
        WebHeaders headers;
        std::string body;
        bool cancelled = false;
    };

    // Steps in `loop`, which must outlive the transport.
    explicit ScriptedWebTransport(loop::FrameLoop& loop);

    // Scripts `url` (replacing an earlier script); it applies to requests started afterwards.
    void Script(const std::string& url, ScriptedAnswer answer);
    // Every request started, in order.
    const std::vector<Recorded>& Requests() const { return recorded_; }
    // Requests started and not yet answered or cancelled.
    std::size_t Active() const { return active_.size(); }

    Id Start(WebTransportRequest request, std::shared_ptr<WebBodySource> body, std::shared_ptr<WebAnswerSink> answer,
             Done done) override;
    void Cancel(Id id) override;

private:
    struct Running {
        std::size_t record;
        ScriptedAnswer script;
        std::shared_ptr<WebAnswerSink> sink;
        Done done;
        std::string bodyError;
        std::size_t written = 0;
    };
    void Step();
    // Advances one request by a frame; true when it has ended.
    bool Advance(Running& active);

    std::map<std::string, ScriptedAnswer> scripts_;
    std::vector<Recorded> recorded_;
    std::map<Id, Running> active_;
    Id next_ = 1;
    // Awake while a request is running.
    core::Signal<>::Gate attached_;
};

}  // namespace engine::web
