#pragma once

#include "client/world/entity/entity_handlers.h"

namespace tamrows::client::detail {

// Names a handler role in an overload.
template <class T>
struct HandlerRole {};

// Lets a behaviour that declines several roles answer each one apart: IShouldHandle<T> asks
// ShouldHandle(HandlerRole<T>).
template <class T>
class RoleShouldHandle : public IShouldHandle<T> {
public:
    bool ShouldHandle() const final { return ShouldHandleAs(HandlerRole<T>{}); }

protected:
    virtual bool ShouldHandleAs(HandlerRole<T>) const = 0;
};

}  // namespace tamrows::client::detail
