#pragma once

#include <string>
#include <typeinfo>

namespace quarnel::bundler::detail {

// The demangled name of a type, namespaces included ("quarnel::bundler::BundlerCatalog").
std::string Demangle(const std::type_info& type);
// The name without its namespaces and enclosing classes.
std::string ShortName(const std::string& fullName);

}  // namespace quarnel::bundler::detail

namespace quarnel::bundler {

// A type's full name (namespaces included), the name the singletons catalogue holds.
template <class T>
std::string FullTypeName() {
    return detail::Demangle(typeid(T));
}

}  // namespace quarnel::bundler
