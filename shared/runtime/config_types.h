#pragma once

// Declaring config classes in a library's registration function: each class is declared in the
// type registry and filed in the config type table under its packed name (see ConfigTypeTable).
// Included by registration code only (it pulls in the Boost.Describe walk).

#include <string>
#include <string_view>

#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/configloader/config_type_table.h"
#include "shared/runtime/reflected_type.h"

namespace korv {

// Used inside one library's registration function:
//   ConfigTypes configs(registrar, "Tamrows.Shared");
//   configs.Type<ItemData>("ItemData", "tamrows::configs::ItemData");
// or, with the namespace the library's classes share given once,
//   ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
//   configs.Type<ItemData>("ItemData");
// The library name is the one the library registers under (ReflectionInitialization::
// RegisterLibrary); it becomes the library part of the packed names.
class ConfigTypes {
public:
    ConfigTypes(TypeRegistrar& registrar, std::string library, ConfigTypeTable& table = ConfigTypeTable::Global())
        : registrar_(registrar), library_(std::move(library)), table_(table) {}
    // The same, for classes of one namespace: Type<T>(name) files T as "typeNamespace::name".
    ConfigTypes(TypeRegistrar& registrar, std::string library, std::string typeNamespace)
        : registrar_(registrar), library_(std::move(library)), namespace_(std::move(typeNamespace)),
          table_(ConfigTypeTable::Global()) {}

    // Declares T (a described class, an enum or a plain value struct) in the registry, with its
    // described base as registered base, and files it under "fullName with '.', library".
    template <class T>
    TypeDeclaration<T> Type(std::string_view name, std::string_view fullName) {
        TypeDeclaration<T> declaration = registrar_.Type<T>(name, fullName);
        if constexpr (detail::kDescribedClass<T>) {
            if constexpr (detail::DescribedBaseOf<T>::has) {
                using B = typename boost::mp11::mp_front<typename detail::DescribedBaseOf<T>::Bases>::type;
                declaration.template Base<B>();
            }
        }
        table_.Add(ConfigType::Of<T>(), fullName, library_, name);
        return declaration;
    }

    // Declares T under name in the namespace given at construction.
    template <class T>
    TypeDeclaration<T> Type(std::string_view name) {
        return Type<T>(name, namespace_ + "::" + std::string(name));
    }

private:
    TypeRegistrar& registrar_;
    std::string library_;
    std::string namespace_;
    ConfigTypeTable& table_;
};

}  // namespace korv
