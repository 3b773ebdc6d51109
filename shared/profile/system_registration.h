#pragma once

#include <string_view>

#include "shared/runtime/reflected_type.h"
#include "shared/profile/system_manager.h"

namespace tamrows {

// Declares the system class T to the start-up pass from a registration function: System<T> carries
// the inherited class-initialiser marker and its initialiser adds T's factory to the system
// manager, so every system class is registered once, in the order the pass visits the classes.
template <class T>
korv::TypeDeclaration<T> RegisterSystem(korv::TypeRegistrar& registrar, std::string_view name, std::string_view fullName) {
    registrar.Type<System<T>>(std::string("System<") + std::string(name) + ">",
                              std::string("tamrows::System<") + std::string(fullName) + ">")
        .Abstract()
        .Marker(korv::InitializeTypeWithChildrenAttribute{})
        .StaticInitializer([] { SystemManager::AddSystem(&System<T>::CreateSystem); });
    return registrar.Type<T>(name, fullName).template Base<System<T>>();
}

}  // namespace tamrows
