#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/cancellation.h"
#include "shared/contracts/detail/service_envelope.h"
#include "shared/contracts/id_mapper_legacy_records.h"
#include "shared/contracts/platforms.h"
#include "shared/framework/core/task.h"

// The first two generations of the account-id mapping contract, kept beside the current one for
// older service versions; nothing in this system calls them. Every operation takes one request
// record and a cancellation token and answers one record (a shared pointer) or an array of them
// (an optional vector) directly, without an envelope; a failure fails the task (IdMapperException).
namespace quarnel::idmapper {

// The answer envelope of these generations. Its only constructor sets nothing.
template <class TData>
using IdMapperResponse = quarnel::detail::ServiceEnvelope<TData>;

namespace detail::legacy {

template <class T>
using One = korv::Task<std::shared_ptr<T>>;
template <class T>
using Many = korv::Task<std::optional<std::vector<T>>>;

template <class G>
class IIdAccount {
public:
    virtual ~IIdAccount() = default;
    virtual One<GetAccountResponse> GetAccount(GetAccountRequest request, CancellationToken token) = 0;
    virtual One<CreateAccountResponse> CreateAccount(CreateAccountRequest request, CancellationToken token) = 0;
    virtual One<UpdateAccountResponse> UpdateAccount(UpdateAccountRequest request, CancellationToken token) = 0;
    virtual One<DeleteAccountResponse> DeleteAccount(DeleteAccountRequest request, CancellationToken token) = 0;
};

template <class G>
class IIdPassport {
public:
    virtual ~IIdPassport() = default;
    virtual One<GetPassportResponse> GetPassport(GetPassportRequest request, CancellationToken token) = 0;
    virtual One<CreatePassportResponse> CreatePassport(CreatePassportRequest request, CancellationToken token) = 0;
    virtual One<UpdatePassportResponse> UpdatePassport(UpdatePassportRequest request, CancellationToken token) = 0;
    virtual One<DeletePassportResponse> DeletePassport(DeletePassportRequest request, CancellationToken token) = 0;
};

template <class G>
class IIdAdmin {
public:
    virtual ~IIdAdmin() = default;
    virtual Many<ProfileInfoHistoryResponse> ProfileInfoHistory(ProfileInfoHistoryRequest request,
                                                               CancellationToken token) = 0;
    virtual Many<ProfileInfoHistoryResponse> GetHistoryByTokenId(GetHistoryByTokenIdWebRequest request,
                                                                CancellationToken token) = 0;
    virtual Many<ProfileInfoHistoryResponse> GetHistoryByToken(GetHistoryByTokenWebRequest<G> request,
                                                              CancellationToken token) = 0;
};

// The profile operations both generations share, in slot order.
template <class G>
class IIdProfileBase {
public:
    virtual ~IIdProfileBase() = default;
    virtual One<CreateProfileResponse<G>> CreateProfile(CreateProfileRequest<G> request, CancellationToken token) = 0;
    virtual One<UpdateProfileResponse> UpdateProfile(UpdateProfileRequest request, CancellationToken token) = 0;
    virtual One<GetProfileByProfileIdResponse<G>> GetProfileByProfileId(GetProfileByProfileIdRequest request,
                                                                        CancellationToken token) = 0;
    virtual Many<GetProfileByTokenResponse<G>> GetProfileByToken(GetProfileByTokenRequest<G> request,
                                                                CancellationToken token) = 0;
    virtual Many<GetProfileByProfileIdResponse<G>> GetProfilesByProfileId(GetProfilesByProfileIdsRequest request,
                                                                          CancellationToken token) = 0;
    virtual Many<GetProfileByTokenResponse<G>> GetProfilesByToken(GetProfilesByTokensRequest<G> request,
                                                                 CancellationToken token) = 0;
};

// The first five token operations both generations share, in slot order.
template <class G>
class IIdTokenBase {
public:
    virtual ~IIdTokenBase() = default;
    virtual One<CreateTokenResponse<G>> CreateToken(CreateTokenRequest<G> request, CancellationToken token) = 0;
    virtual One<GetTokenResponse<G>> GetTokenById(GetTokenByIdRequest request, CancellationToken token) = 0;
    virtual One<GetTokenResponse<G>> GetToken(GetTokenRequest<G> request, CancellationToken token) = 0;
    virtual One<UpdateTokenResponse> UpdateToken(UpdateTokenRequest request, CancellationToken token) = 0;
    virtual One<DeleteTokenResponse> DeleteToken(DeleteTokenRequest request, CancellationToken token) = 0;
};

// Generation 2 carries token kinds as text.
struct TextKinds {
    using Kind = std::optional<std::string>;
    using LookupKind = std::optional<std::string>;
};
// Generation 1 carries token kinds as AuthPlatform (optional in token lookups).
struct AuthPlatformKinds {
    using Kind = platforms::AuthPlatform;
    using LookupKind = std::optional<platforms::AuthPlatform>;
};

}  // namespace detail::legacy

// Generation 2: records of V2.Models, interfaces of V2.
namespace v2 {

using G = detail::legacy::TextKinds;
using detail::legacy::Account;
using detail::legacy::CreateAccountRequest;
using detail::legacy::CreateAccountResponse;
using detail::legacy::CreatePassportRequest;
using detail::legacy::CreatePassportResponse;
using detail::legacy::DeleteAccountRequest;
using detail::legacy::DeleteAccountResponse;
using detail::legacy::DeletePassportRequest;
using detail::legacy::DeletePassportResponse;
using detail::legacy::DeleteTokenRequest;
using detail::legacy::DeleteTokenResponse;
using detail::legacy::EventType;
using detail::legacy::GetAccountRequest;
using detail::legacy::GetAccountResponse;
using detail::legacy::GetHistoryByTokenIdWebRequest;
using detail::legacy::GetPassportRequest;
using detail::legacy::GetPassportResponse;
using detail::legacy::GetProfileByProfileIdRequest;
using detail::legacy::GetProfilesByProfileIdsRequest;
using detail::legacy::GetTokenByIdRequest;
using detail::legacy::GetTokensByIdsRequest;
using detail::legacy::NewPassportRequest;
using detail::legacy::OrderBy;
using detail::legacy::PassportResponse;
using detail::legacy::ProfileInfo;
using detail::legacy::ProfileInfoHistoryRequest;
using detail::legacy::ProfileInfoHistoryResponse;
using detail::legacy::UpdateAccountRequest;
using detail::legacy::UpdateAccountResponse;
using detail::legacy::UpdatePassportRequest;
using detail::legacy::UpdatePassportResponse;
using detail::legacy::UpdateProfileRequest;
using detail::legacy::UpdateProfileResponse;
using detail::legacy::UpdateTokenRequest;
using detail::legacy::UpdateTokenResponse;
using CreateTokenRequest = detail::legacy::CreateTokenRequest<G>;
using CreateTokenResponse = detail::legacy::CreateTokenResponse<G>;
using GetTokenRequest = detail::legacy::GetTokenRequest<G>;
using GetTokenResponse = detail::legacy::GetTokenResponse<G>;
using GetTokensRequest = detail::legacy::GetTokensRequest<G>;
using TokenInfo = detail::legacy::TokenInfo<G>;
using CreateProfileRequest = detail::legacy::CreateProfileRequest<G>;
using CreateProfileResponse = detail::legacy::CreateProfileResponse<G>;
using GetProfileByProfileIdResponse = detail::legacy::GetProfileByProfileIdResponse<G>;
using GetProfileByTokenRequest = detail::legacy::GetProfileByTokenRequest<G>;
using GetProfileByTokenResponse = detail::legacy::GetProfileByTokenResponse<G>;
using GetProfilesByTokensRequest = detail::legacy::GetProfilesByTokensRequest<G>;
using ProfileLinkRequest = detail::legacy::ProfileLinkRequest<G>;
using ProfileLinkResponse = detail::legacy::ProfileLinkResponse<G>;
using ProfileUnlinkRequest = detail::legacy::ProfileUnlinkRequest<G>;
using ProfileUnlinkResponse = detail::legacy::ProfileUnlinkResponse<G>;
using GetHistoryByTokenWebRequest = detail::legacy::GetHistoryByTokenWebRequest<G>;

using IIdAccount = detail::legacy::IIdAccount<G>;
using IIdPassport = detail::legacy::IIdPassport<G>;
using IIdAdmin = detail::legacy::IIdAdmin<G>;

class IIdProfile : public detail::legacy::IIdProfileBase<G> {
public:
    virtual detail::legacy::One<ProfileLinkResponse> ProfileLink(ProfileLinkRequest request,
                                                                 CancellationToken token) = 0;
    virtual detail::legacy::One<ProfileUnlinkResponse> ProfileUnlink(ProfileUnlinkRequest request,
                                                                     CancellationToken token) = 0;
};

class IIdToken : public detail::legacy::IIdTokenBase<G> {
public:
    virtual detail::legacy::Many<GetTokenResponse> GetTokensByIds(GetTokensByIdsRequest request,
                                                                  CancellationToken token) = 0;
    virtual detail::legacy::Many<GetTokenResponse> GetTokens(GetTokensRequest request, CancellationToken token) = 0;
};

class IIdMapperService : public IIdAccount, public IIdPassport, public IIdProfile, public IIdToken, public IIdAdmin {};

}  // namespace v2

// Generation 1: records of Models (token kinds as AuthPlatform), interfaces in the root namespace.
namespace models {

using G = detail::legacy::AuthPlatformKinds;
using namespace v2;  // the records without a token kind are the same in both generations
using CreateTokenRequest = detail::legacy::CreateTokenRequest<G>;
using CreateTokenResponse = detail::legacy::CreateTokenResponse<G>;
using GetTokenRequest = detail::legacy::GetTokenRequest<G>;
using GetTokenResponse = detail::legacy::GetTokenResponse<G>;
using GetTokensRequest = detail::legacy::GetTokensRequest<G>;
using TokenInfo = detail::legacy::TokenInfo<G>;
using CreateProfileRequest = detail::legacy::CreateProfileRequest<G>;
using CreateProfileResponse = detail::legacy::CreateProfileResponse<G>;
using GetProfileByProfileIdResponse = detail::legacy::GetProfileByProfileIdResponse<G>;
using GetProfileByTokenRequest = detail::legacy::GetProfileByTokenRequest<G>;
using GetProfileByTokenResponse = detail::legacy::GetProfileByTokenResponse<G>;
using GetProfilesByTokensRequest = detail::legacy::GetProfilesByTokensRequest<G>;
using ProfileLinkRequest = detail::legacy::ProfileLinkRequest<G>;
using ProfileLinkResponse = detail::legacy::ProfileLinkResponse<G>;
using ProfileUnlinkRequest = detail::legacy::ProfileUnlinkRequest<G>;
using ProfileUnlinkResponse = detail::legacy::ProfileUnlinkResponse<G>;
using GetHistoryByTokenWebRequest = detail::legacy::GetHistoryByTokenWebRequest<G>;
// Obsolete, for internal tests only: lookups that take the token kind as text.
using GetTokenNodeRequest = detail::legacy::GetTokenRequest<detail::legacy::TextKinds>;
using GetTokensNodeRequest = detail::legacy::GetTokensRequest<detail::legacy::TextKinds>;
using GetProfileByTokenNodeRequest = detail::legacy::GetProfileByTokenRequest<detail::legacy::TextKinds>;
using GetProfilesByTokensNodeRequest = detail::legacy::GetProfilesByTokensRequest<detail::legacy::TextKinds>;

}  // namespace models

using IIdAccount = detail::legacy::IIdAccount<models::G>;
using IIdPassport = detail::legacy::IIdPassport<models::G>;
using IIdAdmin = detail::legacy::IIdAdmin<models::G>;

class IIdProfile : public detail::legacy::IIdProfileBase<models::G> {
public:
    using detail::legacy::IIdProfileBase<models::G>::GetProfilesByToken;
    [[deprecated("For internal tests only")]] virtual detail::legacy::Many<models::GetProfileByTokenResponse>
    GetProfilesByToken(models::GetProfilesByTokensNodeRequest request, CancellationToken token) = 0;
};

class IIdToken : public detail::legacy::IIdTokenBase<models::G> {
public:
    virtual detail::legacy::One<models::ProfileLinkResponse> ProfileLink(models::ProfileLinkRequest request,
                                                                         CancellationToken token) = 0;
    virtual detail::legacy::One<models::ProfileUnlinkResponse> ProfileUnlink(models::ProfileUnlinkRequest request,
                                                                             CancellationToken token) = 0;
    virtual detail::legacy::Many<models::GetTokenResponse> GetTokensByIds(models::GetTokensByIdsRequest request,
                                                                          CancellationToken token) = 0;
    virtual detail::legacy::Many<models::GetTokenResponse> GetTokens(models::GetTokensRequest request,
                                                                     CancellationToken token) = 0;
    [[deprecated("For internal tests only")]] virtual detail::legacy::Many<models::GetTokenResponse> GetTokens(
        models::GetTokensNodeRequest request, CancellationToken token) = 0;
};

class IIdMapperService : public IIdProfile, public IIdToken, public IIdAccount, public IIdPassport, public IIdAdmin {};

}  // namespace quarnel::idmapper
