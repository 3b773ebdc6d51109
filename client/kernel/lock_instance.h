#pragma once

#include <cstdint>
#include <memory>

#include "client/kernel/disposable.h"

namespace tamrows::client {

class LockInstance;

// A lockable object: each Lock adds one holder and returns a LockInstance; disposing that
// instance calls Unlock once. Main thread only.
class ILockable {
public:
    virtual ~ILockable() = default;
    virtual void Unlock(LockInstance& instance) = 0;
    // True while some holder has not released its lock.
    virtual bool locked() const = 0;
};

// The handle of one lock: Dispose releases it, once.
class LockInstance final : public IDisposable {
public:
    // A handle on the lockable (which must outlive it or be released first).
    explicit LockInstance(ILockable* lockable) : lockable(lockable) {}
    void Dispose() override;

    ILockable* lockable;
};

// The usual lockable: a counter of holders.
class LockCounter : public ILockable {
public:
    // Adds a holder.
    std::shared_ptr<LockInstance> Lock();
    void Unlock(LockInstance& instance) override;
    bool locked() const override { return counter_ > 0; }
    std::int32_t count() const noexcept { return counter_; }

private:
    std::int32_t counter_ = 0;
};

}  // namespace tamrows::client
