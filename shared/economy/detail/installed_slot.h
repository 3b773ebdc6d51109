#pragma once

#include <memory>

#include "shared/framework/core/system_errors.h"

namespace tamrows::detail {

// The one installed object of an interface that a higher library implements and installs at
// start-up (or a test installs); the rules read it. Start-up thread for installing.
template <class T>
struct InstalledSlot {
    static std::shared_ptr<const T>& Slot() {
        static std::shared_ptr<const T> slot;
        return slot;
    }
    // The installed object; throws InvalidOperationException with `missing` when none is.
    static const T& Require(const char* missing) {
        if (!Slot()) throw korv::InvalidOperationException(missing);
        return *Slot();
    }
};

}  // namespace tamrows::detail
