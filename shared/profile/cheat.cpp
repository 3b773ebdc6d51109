#include "shared/profile/cheat.h"

#include "shared/framework/core/error_type.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/extended/build_version.h"
#include "shared/framework/extended/profile.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/extended/server_profile.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows {

namespace {

bool CurrentIsCheater() {
    return korv::Profile::current() != nullptr && Status::InstanceReadonly().cheater;
}

template <class TRequest>
void DeclareRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<TRequest>(name, fullName).template NestedIn<Cheat>().template MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<TRequest>();
}

}  // namespace

bool Cheat::CanCheat() { return korv::BuildVersion::Cheats && CurrentIsCheater(); }

void Cheat::AssertCheater() {
    if (!CurrentIsCheater()) throw korv::AssertionException("Cheats are not allowed for this profile");
}

void Cheat::MarkCheater() { Status::Instance().cheater = true; }

void Cheat::SendDevTestEvent::Process(Cheat&) {
    StatEvent("QaTest")
        .Field("event_type", type)
        .Field("event_info", data)
        .Field("device_model", deviceModel)
        .Field("device_name", deviceName)
        .Send();
}

void Cheat::UpdateProfile::Process(Cheat&) {
    AssertCheater();
    auto* server = dynamic_cast<korv::ServerProfile*>(korv::Profile::current());
    if (server == nullptr) throw korv::AssertionException("UpdateProfile needs a server profile");
    server->UpdateFromExternalSources(patch ? &*patch : nullptr, false);
    MarkCheater();
}

void Cheat::UpdateTimeDiff::Process(Cheat&) {
    AssertCheater();
    Status& status = Status::Instance();
    status.timeDiff = diff;
    status.frozenTime = frozenTime;
}

void Cheat::CauseError::Process(Cheat&) {
    const auto error = static_cast<korv::ErrorType>(type);
    throw korv::SharedLogicException(error, "Test error - " + korv::ErrorTypeName(error));
}

void RegisterCheatTypes(korv::TypeRegistrar& registrar) {
    // Builds without cheats (production deployments, "nocheats" packages) do not know the module.
    if (!korv::BuildVersion::Cheats) return;
    registrar.Type<Cheat>("Cheat", "tamrows::Cheat");
    korv::Serialization::RegisterType<Cheat>();
    DeclareRequest<Cheat::SendDevTestEvent>(registrar, "SendDevTestEvent", "tamrows::Cheat::SendDevTestEvent");
    DeclareRequest<Cheat::UpdateProfile>(registrar, "UpdateProfile", "tamrows::Cheat::UpdateProfile");
    DeclareRequest<Cheat::UpdateTimeDiff>(registrar, "UpdateTimeDiff", "tamrows::Cheat::UpdateTimeDiff");
    DeclareRequest<Cheat::CauseError>(registrar, "CauseError", "tamrows::Cheat::CauseError");
}

}  // namespace tamrows
