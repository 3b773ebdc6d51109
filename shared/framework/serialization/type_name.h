#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace korv {

// The full C++ name of a type, namespaces included ("tamrows::modules::Inventory").
std::string FullTypeName(const std::type_info& type);
std::string FullTypeName(std::type_index type);
// The simple name: the full name without its namespaces and enclosing classes, template arguments
// kept ("Inventory", "Collection<int, int>").
std::string SimpleTypeName(const std::type_info& type);

}  // namespace korv
