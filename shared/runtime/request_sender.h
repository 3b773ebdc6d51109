#pragma once

#include <memory>

namespace korv {

template <class TResp>
class RequestBase;

// The client's way to send requests: the connection of the client kernel implements it and
// installs itself as Current, so shared code reaches it without including client code.
// Main thread only.
class IRequestSender {
public:
    virtual ~IRequestSender() = default;

    // Takes a request in state InQueue: sends it at once or queues it, keeps it alive until it is
    // completed, and completes it exactly once with Success or Failure (possibly before returning,
    // for a request run locally first).
    virtual void Call(std::shared_ptr<RequestBase<void>> request) = 0;

    // The sender requests go to, or null when there is none.
    static std::shared_ptr<IRequestSender> Current() noexcept;
    // Installs the sender (null: none).
    static void SetCurrent(std::shared_ptr<IRequestSender> sender) noexcept;
};

}  // namespace korv
