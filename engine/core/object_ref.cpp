/*
 * Holds one process-wide thrower that dead references call, falling back to DeadObjectError.
 */
#include "engine/core/object_ref.h"

#include <utility>

namespace engine::core {
namespace {

DeadObjectThrower& Installed() {
    static DeadObjectThrower thrower;
    return thrower;
}

}  // namespace

DeadObjectThrower SetDeadObjectThrower(DeadObjectThrower thrower) {
    return std::exchange(Installed(), std::move(thrower));
}

void ThrowDeadObject() {
    // Calling an empty std::function would throw std::bad_function_call instead.
    if (Installed()) Installed()();
    throw DeadObjectError();
}

}  // namespace engine::core
