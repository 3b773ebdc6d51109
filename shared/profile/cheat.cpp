/*
 * Runs the tester requests against the current profile and declares their types at start-up. The
 * requests find the profile and its Status through the current profile, so the Cheat argument
 * stays unused. Those that change the profile or ask for a test identity pass AssertCheater before
 * doing their work. UpdateProfile and ResetProfile set the test-account mark again as their last
 * step, because the data just loaded may have cleared it.
 */
#include "shared/profile/cheat.h"

#include "shared/framework/core/error_type.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/server_profile.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/contracts/partner_connector.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows {

namespace {

// With no current profile this answers false before Status is asked for, so AssertCheater then
// throws the same error as for an ordinary profile.
bool CurrentIsCheater() {
    return korv::Profile::current() != nullptr && Status::InstanceReadonly().cheater;
}

template <class TRequest>
void DeclareRequest(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    // The request base lets the server create the request from its route.
    registrar.Type<TRequest>(name, fullName)
        .template Base<korv::RequestBase<void>>()
        .template NestedIn<Cheat>()
        .template MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<TRequest>();
}

}  // namespace

// The build flag comes first: a build without cheats answers false without looking at the profile.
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
    // The cast gives null both for no profile and for one of another kind; either way the request
    // fails before anything is written.
    if (server == nullptr) throw korv::AssertionException("UpdateProfile needs a server profile");
    server->UpdateFromExternalSources(patch ? &*patch : nullptr, false);
    // Has to follow the update: a patch whose Status holds cheater = false would otherwise make
    // AssertCheater refuse the tester's next request.
    MarkCheater();
}

void Cheat::UpdateTimeDiff::Process(Cheat&) {
    AssertCheater();
    Status& status = Status::Instance();
    // Both fields are overwritten on every call, so a new shift sent with a null frozenTime also
    // ends an earlier freeze.
    status.timeDiff = diff;
    status.frozenTime = frozenTime;
}

void Cheat::ResetProfile::Process(Cheat&) {
    korv::Profile::AssertServer();
    AssertCheater();
    auto* server = dynamic_cast<korv::ServerProfile*>(korv::Profile::current());
    if (server == nullptr) throw korv::AssertionException("ResetProfile needs a server profile");
    server->UpdateFromExternalSources(target ? &*target : nullptr, true);
    // Runs after the replacement so that the session is initialised from the new data, not the
    // old.
    server->ServerInit();
    MarkCheater();
}

void Cheat::ResetProfile::Success(const korv::SharedMessage& answer) {
    // The whole profile changed: the client reloads it instead of applying the patch.
    korv::SharedMessage withoutPatch = answer;
    // Only the copy loses its patch; the base handler still gets the rest of the answer.
    withoutPatch.ProfileData = nullptr;
    korv::Module<Cheat>::Request<>::Success(withoutPatch);
}

korv::Task<void> Cheat::ChineseGenerateFakeRidAndPassport::Process(Cheat&, ChineseFakePassport& response) {
    AssertCheater();
    auto generator = korv::SharedLogicBase::ContextService<quarnel::lorvane::IFakeRidsGeneratorClient>();
    const std::shared_ptr<quarnel::lorvane::GetRinResponse> identities =
        co_await generator->GetRids(1, quarnel::lorvane::CharacterSet::latin, quarnel::CancellationToken());
    // Covers a null response, an absent adult list and an empty one, since front() below needs at
    // least one element. The response is filled only after this check.
    if (!identities || !identities->Adult || identities->Adult->empty()) {
        throw korv::InvalidOperationException("The test identity service returned no adult identity");
    }
    // A reference into the response, kept alive by identities until the coroutine ends.
    const quarnel::lorvane::ChineseFakeUser& adult = identities->Adult->front();
    response.name = adult.Name;
    response.rin = adult.Rin;
}

void Cheat::CauseError::Process(Cheat&) {
    // A request that leaves type out keeps 0 and so throws the error type numbered 0.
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
    DeclareRequest<Cheat::ResetProfile>(registrar, "ResetProfile", "tamrows::Cheat::ResetProfile");
    DeclareRequest<Cheat::ChineseGenerateFakeRidAndPassport>(registrar, "ChineseGenerateFakeRidAndPassport",
                                                             "tamrows::Cheat::ChineseGenerateFakeRidAndPassport");
    // The answer is not a request, so it skips DeclareRequest and is registered without the
    // request base or its subtype mapping.
    registrar.Type<Cheat::ChineseFakePassport>("ChineseFakePassport", "tamrows::Cheat::ChineseFakePassport")
        .NestedIn<Cheat>();
    korv::Serialization::RegisterType<Cheat::ChineseFakePassport>();
}

}  // namespace tamrows
