#pragma once

#include "shared/framework/serialization/serialization.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_base.h"

// The registration of the session modules, in two sources: Status in status_registration.cpp,
// which then calls RegisterProfileExtraTypes (register_profile_extra.cpp) for the others.
namespace tamrows::detail {

template <class TRequest, class TModule>
void DeclareRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<TRequest>(name, fullName)
        .template Base<korv::RequestBase<void>>()
        .template NestedIn<TModule>()
        .template MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<TRequest>();
}

template <class TModule>
void DeclareModule(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<TModule>(name, fullName);
    korv::Serialization::RegisterType<TModule>();
}

// SDebug, ABTests, ProfileExtra and Tutorials with their requests, in definition order.
void RegisterProfileExtraTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::detail
