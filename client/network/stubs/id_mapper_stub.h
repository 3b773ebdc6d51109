#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/id_mapper.h"

namespace quarnel::zeph {

// The account-id mapping of local play: every login token maps to a profile whose game profile id
// is the token itself, so any token logs in as a player of that name. For local play and tests
// only; no server build links it (a server that mapped any token to a profile would let anyone
// log in as anyone). Stateless, any thread; every answer is an already completed task.
class IdMapperStub final : public idmapper::v3::IHistoryService,
                           public idmapper::v3::IProfileService,
                           public idmapper::v3::IProfilesService {
public:
    using ProfilePtr = idmapper::v3::ProfilePtr;
    using ProfileList = idmapper::v3::ProfileList;
    using HistoryPage = idmapper::v3::HistoryPage;
    template <class T>
    using Response = idmapper::v3::IdMapperResponse<T>;

    // A success: profile Id 1, GameProfileId = token, one token {Id 1, tokenType, token}.
    korv::Task<Response<ProfilePtr>> GetProfileByToken(std::optional<std::string> tokenType, std::optional<std::string> token,
                                                       CancellationToken cancellationToken) override;
    // A success with one such profile per token request, in request order.
    korv::Task<Response<ProfileList>> GetProfilesByTokens(std::vector<idmapper::v3::TokenRequest> tokens,
                                                          CancellationToken cancellationToken) override;

    // Not provided: each fails with korv::NotImplementedException.
    korv::Task<Response<HistoryPage>> GetHistoryByGameProfileId(std::optional<std::string> gameProfileId, std::int32_t page,
                                                                std::int32_t pageSize,
                                                                CancellationToken cancellationToken) override;
    korv::Task<Response<HistoryPage>> GetHistoryByTokenId(std::int32_t tokenId, std::int32_t page, std::int32_t pageSize,
                                                          CancellationToken cancellationToken) override;
    korv::Task<Response<ProfilePtr>> CreateProfile(idmapper::v3::CreateProfileRequest createProfileRequest,
                                                   CancellationToken cancellationToken) override;
    korv::Task<Response<ProfilePtr>> LinkProfile(std::optional<std::string> gameProfileId,
                                                 std::vector<idmapper::v3::TokenRequest> tokens,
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
};

}  // namespace quarnel::zeph
