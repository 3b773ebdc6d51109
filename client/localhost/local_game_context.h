#pragma once

#include <memory>

#include "shared/framework/extended/host_contract.h"
#include "shared/framework/extended/zeph_entry_point.h"

namespace tamrows::client {

// The login's identities mapped to a player the way local play maps every token: through the
// account-id mapping stub, which names the player after the token itself. The token is the device
// id of the Status login, else its direct account id; a login naming neither fails with
// korv::ArgumentException, so no profile file is ever named from an empty id.
class DeviceAuthorization final : public korv::IAuthorizationContext {
public:
    korv::Task<korv::AuthorizationData> GetAuthorizationData(std::shared_ptr<korv::SharedMessage> message,
                                                             korv::CancellationToken cancellation) override;
};

// The game context the local server runs: the shared-logic entry point (created in local-server
// mode), forwarding every operation. While the game's shared-logic object offers no authorization
// context of its own (it answers null), the device login's authorization stands in for it.
class LocalGameContext final : public korv::IGameContext, public korv::IInitializableContext {
public:
    explicit LocalGameContext(std::shared_ptr<korv::ZEPHEntryPoint> entryPoint);

    korv::Task<void> Configure(korv::CancellationToken cancellation) override;
    korv::Task<void> InitContext(korv::CancellationToken cancellation) override;
    korv::Task<std::shared_ptr<korv::IAuthorizationContext>> GetAuthorizationContext() override;
    korv::Task<std::shared_ptr<korv::IPlayerContext>> GetPlayerContext(
        std::shared_ptr<korv::ProfileData> profileData, std::shared_ptr<korv::IContextConfigurations> configurations) override;
    korv::Task<std::shared_ptr<korv::IPlayerContext>> GetPlayerContext(
        std::shared_ptr<korv::ProfileData> profileData, std::shared_ptr<korv::IContextConfigurations> configurations,
        std::shared_ptr<korv::IServiceProvider> services) override;
    korv::Task<std::shared_ptr<korv::IPlayerReadonlyContext>> GetPlayerReadonlyContext(
        std::shared_ptr<korv::ProfileData> profileData, std::shared_ptr<korv::IContextConfigurations> configurations) override;
    korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> GetPlayerAdminContext(
        std::shared_ptr<korv::IPlayerContext> playerContext, std::shared_ptr<korv::IContextConfigurations> configurations) override;
    void Dispose() override { entryPoint->Dispose(); }

private:
    std::shared_ptr<korv::ZEPHEntryPoint> entryPoint;
};

}  // namespace tamrows::client
