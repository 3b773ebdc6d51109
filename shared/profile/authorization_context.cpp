/*
 * Turns a login request into the id of the player's profile, using an ID mapper service that maps
 * platform and device tokens to profiles. GetAuthorizationData reads the request and GetProfileId
 * looks up its tokens, which ends in one of four ways: the id is used as found, the tokens are
 * linked to it, a new profile is created, or two different profiles are reported as a conflict. A
 * conflict returns a message for the client instead of an id, and the client can then log in again
 * naming the profile it wants.
 */
#include "shared/profile/authorization_context.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/extensions.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows {
namespace {

using quarnel::idmapper::v3::TokenRequest;

// Both the error and its message may be missing; the result is then empty, so callers can append
// it without checking.
std::string ErrorMessage(const std::shared_ptr<quarnel::idmapper::v3::ErrorResponse>& error) {
    return error && error->Message ? *error->Message : std::string();
}

// The enumerator's name is also the token type sent to the mapper, so renaming a value of
// AuthPlatform changes which stored tokens match. A number without an enumerator gives no name.
std::optional<std::string> AuthPlatformName(std::int32_t value) {
    std::optional<std::string> name;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<AuthPlatform>>([&](auto member) {
        if (static_cast<std::int32_t>(member.value) == value) name = member.name;
    });
    return name;
}

}  // namespace

AuthorizationContext::AuthorizationContext(const korv::IServiceProvider& locator)
    : _profileService(korv::ServiceProviderServiceExtensions::Resolve<quarnel::idmapper::v3::IProfileService>(&locator)),
      _profilesService(
          korv::ServiceProviderServiceExtensions::Resolve<quarnel::idmapper::v3::IProfilesService>(&locator)),
      _profileRepo(korv::ServiceProviderServiceExtensions::Resolve<korv::IPlayerProfileReadonlyRepository>(&locator)) {}

korv::Task<korv::AuthorizationData> AuthorizationContext::GetAuthorizationData(
    std::shared_ptr<korv::SharedMessage> message, korv::CancellationToken) {
    if (_disposed) throw korv::InvalidOperationException("Cannot access a disposed object. Object name: 'AuthorizationContext'.");
    Status::AuthRequest request;
    // Without data the request keeps its default values and goes through the same steps.
    if (message->Data) korv::Serialization::Deserialize(std::span<const std::uint8_t>(*message->Data), request);
    // Creation is allowed here, so GetProfileId either returns a value or throws; an empty result
    // comes only from Create when creation is not allowed.
    std::optional<korv::AuthorizationData> result = co_await GetProfileId(request.auth, true, message->Id);
    co_return result.value_or(korv::AuthorizationData());
}

AuthPlatform AuthorizationContext::GetAuthPlatform(const TokenList& tokens,
                                                   const quarnel::idmapper::v3::ProfileWithTokensResponse& profile) {
    if (!profile.Tokens) return AuthPlatform::Device;
    // The request's tokens form the outer loop, so their order decides: a profile holding both the
    // platform token and the device token is reported under the platform, which GetProfileId puts
    // first.
    for (const TokenRequest& token : tokens) {
        for (const auto& held : *profile.Tokens) {
            if (held.Type != token.Type || held.Token != token.Token) continue;
            AuthPlatform platform = AuthPlatform::Device;
            // The reverse of AuthPlatformName; a type that matches no enumerator leaves Device.
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<AuthPlatform>>([&](auto member) {
                if (token.Type == member.name) platform = member.value;
            });
            return platform;
        }
    }
    return AuthPlatform::Device;
}

korv::Task<std::optional<korv::AuthorizationData>> AuthorizationContext::GetProfileId(AuthData auth,
                                                                                     bool createIfNotFound,
                                                                                     std::int32_t requestId) {
    // Type 0 takes authId directly as the profile id and asks no service. It works only in builds
    // with Cheats on; elsewhere it ends in a permissions error.
    if (auth.authType == 0) {
        if (!korv::BuildVersion::Cheats) throw korv::SharedLogicException(korv::ErrorType::PermissionsError);
        co_return korv::AuthorizationData{auth.authId, nullptr};
    }
    TokenList tokens;
    // A device login sends one token and the other platforms send two, with the device second. The
    // number of tokens matters below, where it is compared with the number of profiles found.
    if (auth.authType != static_cast<std::int32_t>(AuthPlatform::Device)) {
        tokens.push_back(TokenRequest{AuthPlatformName(auth.authType), auth.authId});
    }
    tokens.push_back(TokenRequest{std::string("Device"), auth.deviceId});

    auto found = co_await _profilesService->GetProfilesByTokens(tokens, quarnel::CancellationToken());
    // A failed lookup has to stop the login here. Treated as "nothing found", it would lead to
    // Create and give an existing player a new, empty profile.
    if (!found.IsSuccess) {
        throw korv::InvalidOperationException("ID mapper service returned error: " + ErrorMessage(found.Error));
    }
    const std::vector<quarnel::idmapper::v3::ProfileWithTokensResponse> profiles =
        found.Data ? *found.Data : std::vector<quarnel::idmapper::v3::ProfileWithTokensResponse>();

    std::optional<std::string> id;
    bool mismatch = false;
    bool incomplete = false;
    // The client has named a profile, as it does after a conflict. If the tokens lead to A and B
    // and the request names B, then B becomes the id and A sets the mismatch, so the tokens are
    // linked to B at the end. An id that is not among the found profiles is refused.
    if (auth.profileId) {
        for (const auto& profile : profiles) {
            if (profile.GameProfileId == auth.profileId) id = auth.profileId;
            else mismatch = true;
        }
        if (!id) throw korv::NotSupportedException("Must select one of the available profiles");
    } else {
        const quarnel::idmapper::v3::ProfileWithTokensResponse* first = nullptr;
        for (const auto& profile : profiles) {
            // An entry without a game profile id cannot supply the id, but it marks the tokens as
            // needing a link once another entry does.
            if (!profile.GameProfileId) {
                mismatch = true;
                continue;
            }
            if (!id) {
                id = profile.GameProfileId;
                // Points into the profiles vector, which is not changed afterwards, so it stays
                // valid for the conflict report.
                first = &profile;
            } else if (*profile.GameProfileId != *id) {
                // The search ends at the first pair of different ids, so a conflict names exactly
                // two profiles, and nothing is linked or created before the player has chosen.
                co_return co_await ReportProfileConflict(*id, GetAuthPlatform(tokens, *first), *profile.GameProfileId,
                                                         GetAuthPlatform(tokens, profile), requestId);
            }
        }
        const bool listedErrors = found.Error && found.Error->Errors && !found.Error->Errors->empty();
        // Fewer profiles than tokens means that some token led nowhere. For example, two tokens
        // with one profile found give 1 < 2, and the tokens are linked to that profile.
        incomplete = profiles.size() < tokens.size() || listedErrors;
    }
    if (incomplete) {
        if (id) co_return co_await Link(*id, tokens);
        co_return co_await Create(tokens, createIfNotFound);
    }
    // Still possible with a complete answer, when none of the entries carries a game profile id.
    if (!id) co_return co_await Create(tokens, createIfNotFound);
    // Without a mismatch all found entries agree on this id, so no link request is needed.
    if (!mismatch) co_return korv::AuthorizationData{id, nullptr};
    co_return co_await Link(*id, tokens);
}

korv::Task<korv::AuthorizationData> AuthorizationContext::Link(std::string id, TokenList tokens) {
    std::string text;
    for (const TokenRequest& token : tokens) {
        if (!text.empty()) text += ", ";
        text += token.Type.value_or(std::string()) + ":" + token.Token.value_or(std::string());
    }
    korv::Logger::Current().Log("Links required: " + text);
    // Linking is best effort: a refused request and a thrown error are both logged, and the player
    // is logged in with the id already found. If the link is still missing at the next login, the
    // lookup shows it again and another attempt follows.
    try {
        auto linked = co_await _profileService->LinkProfile(id, tokens, quarnel::CancellationToken());
        if (!linked.IsSuccess) korv::Logger::Current().LogError("Link request failed: " + ErrorMessage(linked.Error));
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("Link request failed: ") + error.what());
    }
    co_return korv::AuthorizationData{id, nullptr};
}

korv::Task<std::optional<korv::AuthorizationData>> AuthorizationContext::Create(TokenList tokens,
                                                                               bool createIfNotFound) {
    // Returns before anything is sent, so a caller that only wants to look up a profile leaves the
    // mapper unchanged.
    if (!createIfNotFound) co_return std::nullopt;
    // The id is generated here and sent along with the tokens, so the mapper stores the same id
    // that the login returns.
    const std::string id = korv::ObjectId::GenerateNewId().ToString();
    quarnel::idmapper::v3::CreateProfileRequest request;
    request.GameProfileId = id;
    request.Tokens = std::move(tokens);
    auto created = co_await _profileService->CreateProfile(std::move(request), quarnel::CancellationToken());
    // A player id the mapping does not know would be lost at the next login, so the login fails.
    if (!created.IsSuccess) {
        throw korv::SharedLogicException(korv::ErrorType::ExternalServiceException,
                                         "ID mapper service could not create profile: " + ErrorMessage(created.Error));
    }
    co_return korv::AuthorizationData{id, nullptr};
}

korv::Task<korv::AuthorizationData> AuthorizationContext::ReportProfileConflict(std::string first,
                                                                               AuthPlatform firstPlatform,
                                                                               std::string second,
                                                                               AuthPlatform secondPlatform,
                                                                               std::int32_t rid) {
    const BasicProfileInfo firstInfo = co_await GetProfileInfo(first);
    const BasicProfileInfo secondInfo = co_await GetProfileInfo(second);
    AuthResponseData response;
    response.profileConflict.emplace();
    // The entries keep the order in which the profiles were found, each with the platform that led
    // to it, its level for display and the full basic info.
    response.profileConflict->push_back(ProfileConflict{firstPlatform, first, firstInfo.level, korv::AnyObjectWrapper(firstInfo)});
    response.profileConflict->push_back(
        ProfileConflict{secondPlatform, second, secondInfo.level, korv::AnyObjectWrapper(secondInfo)});
    auto message = std::make_shared<korv::SharedMessage>();
    // The answer carries the id of the login request, so the client can match the two.
    message->Id = rid;
    message->Data = korv::Serialization::Serialize(response);
    // An empty profile id together with a message marks the conflict; the successful paths return
    // an id and a null message.
    co_return korv::AuthorizationData{std::nullopt, std::move(message)};
}

korv::Task<BasicProfileInfo> AuthorizationContext::GetProfileInfo(std::string profileId) {
    // A build without a version asks under the name "none". The same version is used for opening
    // the context and for the query.
    const korv::StringVersion version = korv::BuildVersion::stringVersion.value_or(korv::StringVersion("none"));
    std::shared_ptr<korv::IPlayerReadonlyContext> context =
        co_await _profileRepo->GetPlayerContext(profileId, version, korv::CancellationToken());
    // A profile known to the mapper but without a context fails the whole login, as the conflict
    // cannot be shown without its details.
    if (!context) throw korv::NullReferenceException();
    BasicProfileInfo info =
        co_await korv::Extensions::Request<BasicProfileInfo>(*context, Status::QueryBasicInfo(), version.ToString());
    co_return info;
}

}  // namespace tamrows
