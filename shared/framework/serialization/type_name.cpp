/*
 * Turns runtime type information into readable names through the C++ ABI's demangler, falling back
 * to the raw name on failure.
 */
#include "shared/framework/serialization/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace korv {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace

std::string FullTypeName(const std::type_info& type) { return Demangle(type.name()); }

std::string FullTypeName(std::type_index type) { return Demangle(type.name()); }

std::string SimpleTypeName(const std::type_info& type) {
    const std::string full = FullTypeName(type);
    // Scopes inside template arguments must not count: "korv::Box<std::string>" is cut at the "::"
    // before "Box", giving "Box<std::string>".
    const std::size_t templateStart = full.find('<');
    const std::size_t lastScope = full.rfind("::", templateStart);
    return lastScope == std::string::npos ? full : full.substr(lastScope + 2);
}

}  // namespace korv
