#pragma once

#include <memory>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/lock_instance.h"

namespace tamrows::client {

// The screen lock of one flow: taken on construction, released by Release or, on any other path
// out of the flow (a failed request included), by the destructor. Without a screen controller it
// holds nothing. Main thread.
class ScreenLockScope {
public:
    ScreenLockScope() : lock_(ScreenController::LockScreen()) {}
    ~ScreenLockScope() { Release(); }
    ScreenLockScope(const ScreenLockScope&) = delete;
    ScreenLockScope& operator=(const ScreenLockScope&) = delete;
    void Release() {
        if (lock_) lock_->Dispose();
        lock_.reset();
    }

private:
    std::shared_ptr<LockInstance> lock_;
};

}  // namespace tamrows::client
