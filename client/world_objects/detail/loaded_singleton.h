#pragma once

#include <exception>
#include <memory>

namespace tamrows::client::detail {

// The loaded singleton asset T, or null while none is loaded (also before the singletons
// catalogue exists, where Instance throws).
template <class T>
std::shared_ptr<T> LoadedSingleton() {
    try {
        return T::Instance();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace tamrows::client::detail
