/*
 * Looks services up by exact type and turns a missing provider or service into an exception. The
 * typed Resolve in the header relies on the key: Add stores under typeid(T), so casting the
 * untyped pointer back to T is valid. A service added under a base class is not found by its
 * derived class.
 */
#include "shared/framework/core/service_provider.h"

#include <cxxabi.h>

#include <cstdlib>
#include <unordered_map>

#include <fmt/format.h>

#include "shared/framework/core/system_errors.h"

namespace korv {

std::string TypeName(std::type_index type) {
    // Demangling allocates and parses; the set of types asked about is small and fixed, so each
    // thread keeps the names it has made.
    thread_local std::unordered_map<std::type_index, std::string> cache;
    if (const auto found = cache.find(type); found != cache.end()) return found->second;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw name when demangling fails. The text is copied before the buffer is
    // freed, and freeing null does nothing.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    cache.emplace(type, name);
    return name;
}

std::shared_ptr<void> ServiceCollection::GetService(std::type_index type) const {
    auto it = services_.find(type);
    return it == services_.end() ? nullptr : it->second;
}

std::shared_ptr<void> ServiceProviderServiceExtensions::Resolve(const IServiceProvider* provider, std::type_index type) {
    // Must precede the call below, which dereferences the provider.
    ThrowIfNull(provider, "provider");
    auto service = provider->GetService(type);
    ThrowInvalidOperationIfNull(service, type);
    return service;
}

void ServiceProviderServiceExtensions::ThrowIfNull(const void* argument, const std::string& paramName) {
    if (!argument) throw ArgumentNullException(paramName);
}

void ServiceProviderServiceExtensions::ThrowInvalidOperationIfNull(const std::shared_ptr<void>& service,
                                                                   std::type_index serviceType) {
    if (!service) {
        throw InvalidOperationException(
            fmt::format("No service for type '{0}' has been registered.", TypeName(serviceType)));
    }
}

}  // namespace korv
