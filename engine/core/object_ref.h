#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "engine/core/object_table.h"

namespace engine::core {

// Thrown by default when a dead object reference is dereferenced.
class DeadObjectError : public std::runtime_error {
public:
    DeadObjectError() : std::runtime_error("the object has been destroyed") {}
};

// Called when a dead reference is dereferenced; it is expected to throw.
using DeadObjectThrower = std::function<void()>;
// Installs `thrower` (empty: the default, throwing DeadObjectError) and returns the previous one.
DeadObjectThrower SetDeadObjectThrower(DeadObjectThrower thrower);
// Calls the installed thrower; throws DeadObjectError if it returns.
[[noreturn]] void ThrowDeadObject();

// A weak reference to a scene object or component by table slot and generation: it equals none
// once the entry is destroyed, and a later entry in the same slot does not revive it.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    // Refers to `entry` (none for nullptr).
    ObjectRef(T* entry) {
        if (entry != nullptr) {
            table_ = &entry->Table();
            slot_ = entry->Slot();
            generation_ = entry->Generation();
        }
    }

    // The entry while it lives, else nullptr.
    T* Get() const {
        return table_ == nullptr ? nullptr : dynamic_cast<T*>(table_->Resolve(slot_, generation_));
    }
    // The entry; calls the dead-object thrower when it is dead.
    T& operator*() const {
        T* entry = Get();
        if (entry == nullptr) ThrowDeadObject();
        return *entry;
    }
    T* operator->() const { return &**this; }
    // Whether the entry lives.
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const ObjectRef& ref, std::nullptr_t) { return ref.Get() == nullptr; }

private:
    ObjectTable* table_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine::core
