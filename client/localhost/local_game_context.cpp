/*
 * Connects the local server's session handling to the shared-logic entry point. Context calls go
 * straight to the entry point, and its tasks are handed back as they are, so completion and errors
 * reach the caller from there. Authorization is the exception: the answer is awaited here so that
 * a null one can be replaced by DeviceAuthorization, which reads the login message and asks the id
 * mapper for the player id.
 */
#include "client/localhost/local_game_context.h"

#include "client/network/stubs/id_mapper_stub.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

korv::Task<korv::AuthorizationData> DeviceAuthorization::GetAuthorizationData(std::shared_ptr<korv::SharedMessage> message,
                                                                              korv::CancellationToken cancellation) {
    Status::AuthRequest login;
    // A message without Data leaves the login as constructed, so the token checks below decide the
    // outcome.
    if (message->Data) korv::Serialization::Deserialize(*message->Data, login);
    std::optional<std::string> token = login.auth.deviceId;
    // An empty device id counts as a missing one: with deviceId "" and authId "a7" the token
    // becomes "a7". When both are filled, the device id wins.
    if (!token || token->empty()) token = login.auth.authId;
    // Thrown before the mapper is called, so the mapper only gets a non-empty token.
    if (!token || token->empty()) throw korv::ArgumentException("auth", "The login names no device or account id");
    const auto profile = co_await quarnel::zeph::IdMapperStub().GetProfileByToken("Device", token, cancellation);
    korv::AuthorizationData data;
    data.PlayerId = profile.Data->GameProfileId;
    co_return data;
}

LocalGameContext::LocalGameContext(std::shared_ptr<korv::ZEPHEntryPoint> entryPoint) : entryPoint(std::move(entryPoint)) {}

korv::Task<void> LocalGameContext::Configure(korv::CancellationToken cancellation) { return entryPoint->Configure(cancellation); }

korv::Task<void> LocalGameContext::InitContext(korv::CancellationToken cancellation) {
    return entryPoint->InitContext(cancellation);
}

korv::Task<std::shared_ptr<korv::IAuthorizationContext>> LocalGameContext::GetAuthorizationContext() {
    auto context = co_await entryPoint->GetAuthorizationContext();
    // Made anew on each call that finds no context; DeviceAuthorization has no fields, so separate
    // instances behave alike.
    if (!context) context = std::make_shared<DeviceAuthorization>();
    co_return context;
}

korv::Task<std::shared_ptr<korv::IPlayerContext>> LocalGameContext::GetPlayerContext(
    std::shared_ptr<korv::ProfileData> profileData, std::shared_ptr<korv::IContextConfigurations> configurations) {
    return entryPoint->GetPlayerContext(std::move(profileData), std::move(configurations));
}

korv::Task<std::shared_ptr<korv::IPlayerContext>> LocalGameContext::GetPlayerContext(
    std::shared_ptr<korv::ProfileData> profileData, std::shared_ptr<korv::IContextConfigurations> configurations,
    std::shared_ptr<korv::IServiceProvider> services) {
    // Kept apart from the overload without services, so the entry point sees which form the caller
    // used.
    return entryPoint->GetPlayerContext(std::move(profileData), std::move(configurations), std::move(services));
}

korv::Task<std::shared_ptr<korv::IPlayerReadonlyContext>> LocalGameContext::GetPlayerReadonlyContext(
    std::shared_ptr<korv::ProfileData> profileData, std::shared_ptr<korv::IContextConfigurations> configurations) {
    return entryPoint->GetPlayerReadonlyContext(std::move(profileData), std::move(configurations));
}

korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> LocalGameContext::GetPlayerAdminContext(
    std::shared_ptr<korv::IPlayerContext> playerContext, std::shared_ptr<korv::IContextConfigurations> configurations) {
    return entryPoint->GetPlayerAdminContext(std::move(playerContext), std::move(configurations));
}

}  // namespace tamrows::client
