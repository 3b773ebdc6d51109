#pragma once

#include <functional>

#include "shared/framework/core/event.h"

namespace tamrows::client {

// A world object that character attractors lead characters to (the plane, the cat bed): it says
// whether it can attract now and tells when it becomes active or inactive. The characters'
// entity-bound attractors bind to it from above; the object itself knows nothing of them. Main
// thread.
class IEntityAttractor {
public:
    virtual ~IEntityAttractor() = default;
    // Subscribes to the object's change: called with whether the object is active now. The token
    // unsubscribes when dropped.
    virtual korv::Subscription Changed(std::function<void(bool)> handler) = 0;
    // Whether a character may be led to the object now.
    virtual bool CanAttract() const = 0;
};

}  // namespace tamrows::client
