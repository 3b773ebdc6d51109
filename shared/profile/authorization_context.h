#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/id_mapper.h"
#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/host_contract.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows {

// The server-side step that turns a login command into a player id before any profile is loaded:
// maps the login's device and social identities to game profiles through the account-id mapping
// service, creates a profile id for an unknown player, links new identities to the found profile,
// and answers a profile-conflict list when the identities lead to two profiles. One login at a
// time; every service call is awaited in sequence.
class AuthorizationContext final : public korv::IAuthorizationContext {
public:
    // Resolves the mapping services and the read-only player repository from the locator.
    explicit AuthorizationContext(const korv::IServiceProvider& locator);

    // Reads the message body as a Status::AuthRequest and maps its identities (creating a profile
    // when none is found). InvalidOperationException after Dispose.
    korv::Task<korv::AuthorizationData> GetAuthorizationData(std::shared_ptr<korv::SharedMessage> message,
                                                             korv::CancellationToken cancellationToken) override;
    // The player id the identities lead to, or the conflict answer with `requestId`; null when
    // nothing is found and `createIfNotFound` is false.
    korv::Task<std::optional<korv::AuthorizationData>> GetProfileId(AuthData auth, bool createIfNotFound,
                                                                    std::int32_t requestId);
    void Dispose() override { _disposed = true; }

    using TokenList = std::vector<quarnel::idmapper::v3::TokenRequest>;
    // The platform of the first token of the list that the profile holds; Device when none.
    static AuthPlatform GetAuthPlatform(const TokenList& tokens,
                                        const quarnel::idmapper::v3::ProfileWithTokensResponse& profile);

private:
    korv::Task<korv::AuthorizationData> ReportProfileConflict(std::string first, AuthPlatform firstPlatform,
                                                              std::string second, AuthPlatform secondPlatform,
                                                              std::int32_t rid);
    korv::Task<BasicProfileInfo> GetProfileInfo(std::string profileId);
    korv::Task<korv::AuthorizationData> Link(std::string id, TokenList tokens);
    korv::Task<std::optional<korv::AuthorizationData>> Create(TokenList tokens, bool createIfNotFound);

    std::shared_ptr<quarnel::idmapper::v3::IProfileService> _profileService;
    std::shared_ptr<quarnel::idmapper::v3::IProfilesService> _profilesService;
    std::shared_ptr<korv::IPlayerProfileReadonlyRepository> _profileRepo;
    bool _disposed = false;
};

}  // namespace tamrows
