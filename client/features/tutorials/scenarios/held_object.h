#pragma once

#include "engine/core/object_ref.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

// The held object of a scenario step, or the named error that ends the tutorial as failed by error
// (never a read through a gone object).
template <class T>
T& Live(const engine::core::ObjectRef<T>& held, const char* what) {
    T* live = held.Get();
    if (live == nullptr) throw korv::InvalidOperationException(what);
    return *live;
}

}  // namespace tamrows::client
