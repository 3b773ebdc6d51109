#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/contracts/id_mapper.h"

namespace quarnel::zeph {

// The account-id mapping of local play. Without a profile folder every login token maps to a
// profile whose game profile id is the token itself, so any token logs in as a player of that
// name. Over local play's profile folder a device token still names its own profile (created at
// its first login), while any other token names a profile only once linked to one, or when a
// stored profile of that name exists ("<token>.profile"); otherwise it is not found, and the login
// links it to the device's profile. Links (LinkProfile, CreateProfile) are kept in memory for the
// process and take precedence; a token is linked to one profile at a time. For local play and
// tests only; no server build links it (a server that mapped any token to a profile would let
// anyone log in as anyone). Any thread; every answer is an already completed task.
class IdMapperStub final : public idmapper::v3::IHistoryService,
                           public idmapper::v3::IProfileService,
                           public idmapper::v3::IProfilesService {
public:
    using ProfilePtr = idmapper::v3::ProfilePtr;
    using ProfileList = idmapper::v3::ProfileList;
    using HistoryPage = idmapper::v3::HistoryPage;
    template <class T>
    using Response = idmapper::v3::IdMapperResponse<T>;

    IdMapperStub() = default;
    // Over local play's profile folder (see the class comment).
    explicit IdMapperStub(std::filesystem::path profileFolder) : profileFolder_(std::move(profileFolder)) {}

    // A success: the profile the token names (see the class comment) with every token linked to
    // it; without one, a success with no data.
    korv::Task<Response<ProfilePtr>> GetProfileByToken(std::optional<std::string> tokenType, std::optional<std::string> token,
                                                       CancellationToken cancellationToken) override;
    // A success with the profile of each token that names one, in request order.
    korv::Task<Response<ProfileList>> GetProfilesByTokens(std::vector<idmapper::v3::TokenRequest> tokens,
                                                          CancellationToken cancellationToken) override;
    // Links every token to the profile (moving a token linked elsewhere) and answers the profile.
    korv::Task<Response<ProfilePtr>> LinkProfile(std::optional<std::string> gameProfileId,
                                                 std::vector<idmapper::v3::TokenRequest> tokens,
                                                 CancellationToken cancellationToken) override;
    // As LinkProfile with the request's id and tokens.
    korv::Task<Response<ProfilePtr>> CreateProfile(idmapper::v3::CreateProfileRequest createProfileRequest,
                                                   CancellationToken cancellationToken) override;

    // Not provided: each fails with korv::NotImplementedException.
    korv::Task<Response<HistoryPage>> GetHistoryByGameProfileId(std::optional<std::string> gameProfileId, std::int32_t page,
                                                                std::int32_t pageSize,
                                                                CancellationToken cancellationToken) override;
    korv::Task<Response<HistoryPage>> GetHistoryByTokenId(std::int32_t tokenId, std::int32_t page, std::int32_t pageSize,
                                                          CancellationToken cancellationToken) override;
    korv::Task<Response<ProfilePtr>> UnlinkProfile(std::optional<std::string> gameProfileId,
                                                   std::vector<idmapper::v3::TokenRequest> tokens,
                                                   CancellationToken cancellationToken) override;
    korv::Task<Response<ProfilePtr>> GetProfileById(std::int32_t id, CancellationToken cancellationToken) override;
    korv::Task<Response<ProfilePtr>> GetProfileByGameProfileId(std::optional<std::string> gameProfileId,
                                                               CancellationToken cancellationToken) override;
    korv::Task<Response<idmapper::v3::NoData>> DeleteProfileByGameProfileId(std::optional<std::string> gameProfileId,
                                                                            CancellationToken cancellationToken) override;
    korv::Task<Response<ProfileList>> GetProfilesByGameProfileIds(std::vector<std::string> gameProfileIds,
                                                                  CancellationToken cancellationToken) override;

private:
    using TokenKey = std::pair<std::string, std::string>;
    // The game profile id the token names, or none.
    std::optional<std::string> ProfileIdOf(const idmapper::v3::TokenRequest& token) const;
    // The profile with every token linked to it (and `asked` when it names the profile itself).
    idmapper::v3::ProfileWithTokensResponse ProfileOf(const std::string& gameProfileId, const idmapper::v3::TokenRequest& asked) const;
    idmapper::v3::ProfileWithTokensResponse Link(const std::string& gameProfileId, const std::vector<idmapper::v3::TokenRequest>& tokens);

    std::optional<std::filesystem::path> profileFolder_;
    mutable std::mutex lock_;
    std::map<TokenKey, std::string> links_;
};

}  // namespace quarnel::zeph
