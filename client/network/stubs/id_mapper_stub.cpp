#include "client/network/stubs/id_mapper_stub.h"

#include "client/network/stubs/detail/completed.h"

#include <system_error>

#include "client/network/contract/profile_files.h"

namespace quarnel::zeph {
namespace {

using namespace idmapper::v3;

constexpr const char* kDeviceTokenType = "Device";

}  // namespace

std::optional<std::string> IdMapperStub::ProfileIdOf(const TokenRequest& token) const {
    const TokenKey key{token.Type.value_or(std::string()), token.Token.value_or(std::string())};
    {
        const std::lock_guard guard(lock_);
        if (const auto linked = links_.find(key); linked != links_.end()) return linked->second;
    }
    if (!token.Token) return std::nullopt;
    if (!profileFolder_ || key.first == kDeviceTokenType) return token.Token;
    // Another identity names a stored profile of its name only; a name that cannot be a file's is
    // no stored profile.
    if (!ProfileFiles::IsValidPlayerId(*token.Token)) return std::nullopt;
    std::error_code error;
    if (std::filesystem::is_regular_file(ProfileFiles(*profileFolder_).GetPath(*token.Token), error)) return token.Token;
    return std::nullopt;
}

ProfileWithTokensResponse IdMapperStub::ProfileOf(const std::string& gameProfileId, const TokenRequest& asked) const {
    ProfileWithTokensResponse profile;
    profile.Id = 1;
    profile.GameProfileId = gameProfileId;
    std::vector<TokenResponse> tokens;
    bool askedHeld = false;
    {
        const std::lock_guard guard(lock_);
        for (const auto& [key, id] : links_) {
            if (id != gameProfileId) continue;
            TokenResponse linked;
            linked.Id = static_cast<std::int32_t>(tokens.size()) + 1;
            linked.Type = key.first;
            linked.Token = key.second;
            askedHeld = askedHeld || (asked.Type == linked.Type && asked.Token == linked.Token);
            tokens.push_back(std::move(linked));
        }
    }
    if (!askedHeld && asked.Token == gameProfileId) {
        TokenResponse own;
        own.Id = static_cast<std::int32_t>(tokens.size()) + 1;
        own.Type = asked.Type;
        own.Token = asked.Token;
        tokens.push_back(std::move(own));
    }
    profile.Tokens = std::move(tokens);
    return profile;
}

ProfileWithTokensResponse IdMapperStub::Link(const std::string& gameProfileId, const std::vector<TokenRequest>& tokens) {
    {
        const std::lock_guard guard(lock_);
        for (const TokenRequest& token : tokens) {
            links_[TokenKey{token.Type.value_or(std::string()), token.Token.value_or(std::string())}] = gameProfileId;
        }
    }
    return ProfileOf(gameProfileId, TokenRequest{});
}

korv::Task<IdMapperStub::Response<ProfilePtr>> IdMapperStub::GetProfileByToken(std::optional<std::string> tokenType,
                                                                               std::optional<std::string> token,
                                                                               CancellationToken) {
    const TokenRequest asked{std::move(tokenType), std::move(token)};
    ProfilePtr profile;
    if (const std::optional<std::string> id = ProfileIdOf(asked)) profile = std::make_shared<ProfileWithTokensResponse>(ProfileOf(*id, asked));
    return detail::Done<Response<ProfilePtr>>(Response<ProfilePtr>(std::move(profile)));
}

korv::Task<IdMapperStub::Response<ProfileList>> IdMapperStub::GetProfilesByTokens(std::vector<TokenRequest> tokens,
                                                                                  CancellationToken) {
    std::vector<ProfileWithTokensResponse> profiles;
    profiles.reserve(tokens.size());
    for (const TokenRequest& token : tokens) {
        if (const std::optional<std::string> id = ProfileIdOf(token)) profiles.push_back(ProfileOf(*id, token));
    }
    return detail::Done<Response<ProfileList>>(Response<ProfileList>(ProfileList(std::move(profiles))));
}

korv::Task<IdMapperStub::Response<ProfilePtr>> IdMapperStub::LinkProfile(std::optional<std::string> gameProfileId,
                                                                         std::vector<TokenRequest> tokens, CancellationToken) {
    if (!gameProfileId) return detail::Done<Response<ProfilePtr>>(Response<ProfilePtr>(std::make_shared<ErrorResponse>()));
    auto profile = std::make_shared<ProfileWithTokensResponse>(Link(*gameProfileId, tokens));
    return detail::Done<Response<ProfilePtr>>(Response<ProfilePtr>(std::move(profile)));
}

korv::Task<IdMapperStub::Response<ProfilePtr>> IdMapperStub::CreateProfile(CreateProfileRequest request, CancellationToken token) {
    return LinkProfile(std::move(request.GameProfileId), request.Tokens.value_or(std::vector<TokenRequest>()), token);
}

korv::Task<IdMapperStub::Response<HistoryPage>> IdMapperStub::GetHistoryByGameProfileId(std::optional<std::string>, std::int32_t,
                                                                                        std::int32_t, CancellationToken) {
    return detail::NotImplemented<Response<HistoryPage>>();
}

korv::Task<IdMapperStub::Response<HistoryPage>> IdMapperStub::GetHistoryByTokenId(std::int32_t, std::int32_t, std::int32_t,
                                                                                  CancellationToken) {
    return detail::NotImplemented<Response<HistoryPage>>();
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
