#pragma once

#include <typeindex>
#include <variant>

namespace korv {

// Start-up markers a type is declared with at registration (see ReflectionInitialization). Plain
// markers: the pass gives them their effect.

// Runs the static initialiser chain of the marked type during the start-up pass. Not inherited.
struct InitializeTypeAttribute {};

// As InitializeTypeAttribute, and inherited: every registered class derived from the marked one is
// initialised too.
struct InitializeTypeWithChildrenAttribute {};

// Inherited: every concrete, non-generic class carrying it is registered under baseType by its
// short name (ReflectionInitialization::GetSubTypes).
struct MapSubTypesAttribute {
    std::type_index baseType;
};

// Inherited: a module class carrying it needs server-side initialisation (ModulesToInit).
struct InitModuleAttribute {};

// One start-up marker.
using ReflectionInitAttribute =
    std::variant<InitializeTypeAttribute, InitializeTypeWithChildrenAttribute, MapSubTypesAttribute, InitModuleAttribute>;

}  // namespace korv
