/*
 * Releases a counted lock once per handle: Dispose clears the handle's pointer before calling
 * Unlock, so a repeated Dispose finds null.
 */
#include "client/kernel/lock_instance.h"

#include <utility>

namespace tamrows::client {

void LockInstance::Dispose() {
    if (ILockable* owner = std::exchange(lockable, nullptr)) owner->Unlock(*this);
}

std::shared_ptr<LockInstance> LockCounter::Lock() {
    ++counter_;
    return std::make_shared<LockInstance>(this);
}

void LockCounter::Unlock(LockInstance&) {
    if (counter_ > 0) --counter_;
}

}  // namespace tamrows::client
