#pragma once

#include <memory>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/lock_instance.h"
#include "client/world/entity/entity_controller.h"
#include "engine/core/object_ref.h"

namespace tamrows::client::expeditions {

// Holds one lock of an entity for a scope (none without an entity) and releases it when the
// scope ends on any path, failures included; an entity destroyed meanwhile is left alone.
// Main thread.
class EntityLockHold {
public:
    explicit EntityLockHold(EntityController* entity) : entity_(entity) {
        if (entity != nullptr) lock_ = entity->Lock(false);
    }
    ~EntityLockHold() {
        if (lock_ != nullptr && entity_.Get() != nullptr) lock_->Dispose();
    }
    EntityLockHold(const EntityLockHold&) = delete;
    EntityLockHold& operator=(const EntityLockHold&) = delete;

private:
    engine::core::ObjectRef<EntityController> entity_;
    std::shared_ptr<LockInstance> lock_;
};

// Holds the screen controller's lock for a scope and releases it when the scope ends on any
// path, failures included. Main thread.
class ScreenLockHold {
public:
    ScreenLockHold() : lock_(ScreenController::LockScreen()) {}
    ~ScreenLockHold() {
        if (lock_ != nullptr) lock_->Dispose();
    }
    ScreenLockHold(const ScreenLockHold&) = delete;
    ScreenLockHold& operator=(const ScreenLockHold&) = delete;

private:
    std::shared_ptr<LockInstance> lock_;
};

}  // namespace tamrows::client::expeditions
