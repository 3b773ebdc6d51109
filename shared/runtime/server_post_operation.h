#pragma once

#include <functional>

#include "shared/framework/core/task.h"

namespace korv {

// An operation queued on the request to run after its rule (mail sends, leaderboard updates).
// A request runs each distinct operation once: Equals decides, by default object identity.
class IServerPostOperation {
public:
    virtual ~IServerPostOperation() = default;
    virtual Task<void> ServerPostOperation() = 0;
    virtual bool Equals(const IServerPostOperation& other) const { return this == &other; }
};

}  // namespace korv
