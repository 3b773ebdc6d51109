#pragma once

#include "shared/runtime/request_base.h"

namespace korv {

// The only way to send a request: hands it to the current IRequestSender. Main thread only.
class RequestClientExtensions {
public:
    // Does nothing unless the state is None; otherwise sets InQueue and hands the request to the
    // current sender, so a request is sent at most once. Without a sender, or when the sender
    // refuses it by throwing, the request fails (no sender: SharedLogicException NoConnection).
    // Throws InvalidOperationException, leaving the state None, when the request is not owned by
    // a std::shared_ptr.
    static void Run(RequestBase<void>& request);
    // Runs the request and returns the request itself as its awaiter.
    template <class TResp>
    static RequestBase<TResp>& GetAwaiter(RequestBase<TResp>& request) {
        Run(request);
        return request;
    }
};

}  // namespace korv
