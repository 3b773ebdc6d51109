#pragma once

#include <string>

#include "shared/framework/core/system_errors.h"

namespace tamrows::modules::detail {

// The loaded singleton config T (T::Instance()), held for a request; NullReferenceException
// "No <what> is loaded" without one.
template <class T>
auto RequireLoaded(const char* what) {
    auto config = T::Instance();
    if (!config) throw korv::NullReferenceException(std::string("No ") + what + " is loaded");
    return config;
}

}  // namespace tamrows::modules::detail
