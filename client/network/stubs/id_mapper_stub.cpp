#include "client/network/stubs/id_mapper_stub.h"

#include "client/network/stubs/detail/completed.h"

namespace quarnel::zeph {
namespace {

using namespace idmapper::v3;

ProfileWithTokensResponse ProfileOfToken(std::optional<std::string> tokenType, std::optional<std::string> token) {
    ProfileWithTokensResponse profile;
    profile.Id = 1;
    profile.GameProfileId = token;
    TokenResponse linked;
    linked.Id = 1;
    linked.Type = std::move(tokenType);
    linked.Token = std::move(token);
    profile.Tokens = std::vector<TokenResponse>{std::move(linked)};
    return profile;
}

}  // namespace

korv::Task<IdMapperStub::Response<ProfilePtr>> IdMapperStub::GetProfileByToken(std::optional<std::string> tokenType,
                                                                               std::optional<std::string> token,
                                                                               CancellationToken) {
    auto profile = std::make_shared<ProfileWithTokensResponse>(ProfileOfToken(std::move(tokenType), std::move(token)));
    return detail::Done<Response<ProfilePtr>>(Response<ProfilePtr>(std::move(profile)));
}

korv::Task<IdMapperStub::Response<ProfileList>> IdMapperStub::GetProfilesByTokens(std::vector<TokenRequest> tokens,
                                                                                  CancellationToken) {
    std::vector<ProfileWithTokensResponse> profiles;
    profiles.reserve(tokens.size());
    for (auto& request : tokens) profiles.push_back(ProfileOfToken(std::move(request.Type), std::move(request.Token)));
    return detail::Done<Response<ProfileList>>(Response<ProfileList>(ProfileList(std::move(profiles))));
}

korv::Task<IdMapperStub::Response<HistoryPage>> IdMapperStub::GetHistoryByGameProfileId(std::optional<std::string>, std::int32_t,
                                                                                        std::int32_t, CancellationToken) {
    return detail::NotImplemented<Response<HistoryPage>>();
}

korv::Task<IdMapperStub::Response<HistoryPage>> IdMapperStub::GetHistoryByTokenId(std::int32_t, std::int32_t, std::int32_t,
                                                                                  CancellationToken) {
    return detail::NotImplemented<Response<HistoryPage>>();
}

korv::Task<IdMapperStub::Response<ProfilePtr>> IdMapperStub::CreateProfile(CreateProfileRequest, CancellationToken) {
    return detail::NotImplemented<Response<ProfilePtr>>();
}

korv::Task<IdMapperStub::Response<ProfilePtr>> IdMapperStub::LinkProfile(std::optional<std::string>, std::vector<TokenRequest>,
                                                                         CancellationToken) {
    return detail::NotImplemented<Response<ProfilePtr>>();
}

korv::Task<IdMapperStub::Response<ProfilePtr>> IdMapperStub::UnlinkProfile(std::optional<std::string>, std::vector<TokenRequest>,
                                                                           CancellationToken) {
    return detail::NotImplemented<Response<ProfilePtr>>();
}

korv::Task<IdMapperStub::Response<ProfilePtr>> IdMapperStub::GetProfileById(std::int32_t, CancellationToken) {
    return detail::NotImplemented<Response<ProfilePtr>>();
}

korv::Task<IdMapperStub::Response<ProfilePtr>> IdMapperStub::GetProfileByGameProfileId(std::optional<std::string>,
                                                                                       CancellationToken) {
    return detail::NotImplemented<Response<ProfilePtr>>();
}

korv::Task<IdMapperStub::Response<NoData>> IdMapperStub::DeleteProfileByGameProfileId(std::optional<std::string>,
                                                                                      CancellationToken) {
    return detail::NotImplemented<Response<NoData>>();
}

korv::Task<IdMapperStub::Response<ProfileList>> IdMapperStub::GetProfilesByGameProfileIds(std::vector<std::string>,
                                                                                          CancellationToken) {
    return detail::NotImplemented<Response<ProfileList>>();
}

}  // namespace quarnel::zeph
