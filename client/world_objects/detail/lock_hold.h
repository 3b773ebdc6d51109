#pragma once

#include <memory>
#include <utility>

#include "client/kernel/lock_instance.h"

namespace tamrows::client::detail {

// Holds one lock until the end of a flow and releases it on every path (failures and destroyed
// objects too). Main thread.
class LockHold {
public:
    explicit LockHold(std::shared_ptr<LockInstance> lock) : lock_(std::move(lock)) {}
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;
    ~LockHold() { Release(); }
    void Release() {
        if (lock_) lock_->Dispose();
        lock_.reset();
    }

private:
    std::shared_ptr<LockInstance> lock_;
};

}  // namespace tamrows::client::detail
