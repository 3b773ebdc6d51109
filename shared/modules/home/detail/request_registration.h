#pragma once

#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/reflection_markers.h"
#include "shared/runtime/request_base.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::modules::detail {

// Declares a request nested in its module: a subtype of the request base, found by module and
// method name, with its serializer. Start-up thread.
template <class TModule, class TRequest>
void RegisterRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<TRequest>(name, fullName)
        .template Base<korv::RequestBase<void>>()
        .template NestedIn<TModule>()
        .template MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<TRequest>();
}

}  // namespace tamrows::modules::detail
