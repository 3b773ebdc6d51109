#pragma once

#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/extended/request_base.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::modules::detail {

// Declares a request of module TModule: under the request base and nested in its module, so it is
// found by module and method name, and made and read by run-time type. Start-up thread.
template <class TModule, class TRequest>
void RegisterModuleRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<TRequest>(name, fullName)
        .template Base<korv::RequestBase<void>>()
        .template NestedIn<TModule>()
        .template MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<TRequest>();
}

}  // namespace tamrows::modules::detail
