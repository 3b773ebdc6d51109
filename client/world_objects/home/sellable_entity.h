#pragma once

#include "client/world/entity/entity_handlers.h"

namespace tamrows::client {

// A placed object the entity editing tool can sell off the map (no object sells itself yet; the
// tool calls Sell and closes). Main thread.
class ISellableEntity : public IEntityBehaviourHandler {
public:
    virtual void Sell() = 0;
};

}  // namespace tamrows::client
