#pragma once

#include <any>
#include <memory>

#include "client/kernel/delegate.h"

namespace tamrows::client {

struct CallbackToken;

// A domain of condition callbacks (the game callbacks): it removes a registration by its token.
class ICallbackDomain {
public:
    virtual ~ICallbackDomain() = default;
    virtual void Remove(const CallbackToken& token) = 0;
};

// The handle of a registered condition callback: a plain value, so copies unregister the same
// registration and unregistering twice is harmless. The default token is empty.
struct CallbackToken {
    CallbackToken() = default;
    CallbackToken(std::weak_ptr<ICallbackDomain> domain, std::any observing, Action callback)
        : domain(std::move(domain)), observing(std::move(observing)), callback(std::move(callback)) {}

    // Asks the domain, while it exists, to remove this registration; nothing for the empty token.
    void UnregisterCallback() const {
        if (auto owner = domain.lock()) owner->Remove(*this);
    }
    bool empty() const noexcept { return domain.expired() && !observing.has_value() && !callback; }

    std::weak_ptr<ICallbackDomain> domain;
    std::any observing;
    Action callback;
};

}  // namespace tamrows::client
