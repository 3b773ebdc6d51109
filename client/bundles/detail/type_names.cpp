/*
 * Turns compiler type names into readable ones, falling back to the raw name when demangling
 * fails.
 */
#include "client/bundles/detail/type_names.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace quarnel::bundler::detail {

std::string Demangle(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortName(const std::string& fullName) {
    const std::size_t colon = fullName.rfind("::");
    return colon == std::string::npos ? fullName : fullName.substr(colon + 2);
}

}  // namespace quarnel::bundler::detail
