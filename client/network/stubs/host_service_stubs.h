#pragma once

#include <memory>
#include <string>

#include "shared/runtime/host_contract.h"

// The host-contract services of local play: the read-only profile repository, the session store
// and the token generator. Stateless, any thread.
namespace quarnel::zeph {

// There is no profile store to read other players from: GetPlayerContext fails with
// korv::NotImplementedException.
class ProfileReadonlyRepositoryStub final : public korv::IPlayerProfileReadonlyRepository {
public:
    korv::Task<std::shared_ptr<korv::IPlayerReadonlyContext>> GetPlayerContext(const std::string& profileId,
                                                                               const korv::StringVersion& packageVersion,
                                                                               korv::CancellationToken cancellation) override;
};

// Stores nothing; every player's session answers Ip "0.0.0.0", empty user data and defaults.
class SessionDataStub final : public korv::ISessionData {
public:
    korv::Task<void> SetUserData(const std::string& playerId, korv::Bytes data) override;
    korv::Task<korv::PlayerSessionInformation> GetPlayerSessionInformation(const std::string& playerId) override;
};

// The identity token generator: a token is its payload, unsigned, so anyone can make any token.
// For local play and tests only; no server build links it.
class TokenGeneratorStub final : public korv::ITokenGenerator {
public:
    // The payload unchanged.
    std::string GenerateToken(const std::string& payload) override { return payload; }
    // The token unchanged.
    std::string DecodeToken(const std::string& token) override { return token; }
};

}  // namespace quarnel::zeph
