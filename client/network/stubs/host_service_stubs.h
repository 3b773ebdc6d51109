#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "shared/runtime/host_contract.h"

// The host-contract services of local play: the read-only profile repository, the session store
// and the token generator. Stateless, any thread.
namespace quarnel::zeph {

// The other players' profiles, read from local play's profile folder: GetPlayerContext gives a
// read-only context over the stored "<profileId>.profile" (through the game context), or null when
// the player has no file; an id that cannot name a file fails with korv::ArgumentException, a file
// that cannot be read with ProfileFileException. Without a folder (or once the game context is
// gone) there is no store: it fails with korv::NotImplementedException. Any thread.
class ProfileReadonlyRepositoryStub final : public korv::IPlayerProfileReadonlyRepository {
public:
    ProfileReadonlyRepositoryStub() = default;
    ProfileReadonlyRepositoryStub(std::filesystem::path profileFolder, std::weak_ptr<korv::IGameContext> game)
        : profileFolder_(std::move(profileFolder)), game_(std::move(game)) {}

    korv::Task<std::shared_ptr<korv::IPlayerReadonlyContext>> GetPlayerContext(const std::string& profileId,
                                                                               const korv::StringVersion& packageVersion,
                                                                               korv::CancellationToken cancellation) override;

private:
    std::optional<std::filesystem::path> profileFolder_;
    std::weak_ptr<korv::IGameContext> game_;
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
