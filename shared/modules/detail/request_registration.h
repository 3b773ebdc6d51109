#pragma once

#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/extended/request_base.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::modules::detail {

// Registers a request nested in its module under its route name and full type name, below the
// request base, and its serializer. The start-up thread, inside the library's registration.
template <class TModule, class TRequest>
void RegisterRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<TRequest>(name, fullName)
        .template Base<korv::RequestBase<void>>()
        .template NestedIn<TModule>()
        .template MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<TRequest>();
}

}  // namespace tamrows::modules::detail
