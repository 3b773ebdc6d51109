#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The records shared by the first two generations of the account-id mapping contract. Both have
// the same records with the same fields, order and defaults; they differ only in how a token's
// kind is typed, so each record is written once over a generation G that names:
//   G::Kind        the token kind (text in generation 2, AuthPlatform in generation 1)
//   G::LookupKind  the token kind of a token lookup (text, or an optional AuthPlatform)
// Plain data: fields readable and writable, nothing checked.
namespace quarnel::idmapper::detail::legacy {

enum class EventType : std::int32_t {
    Link = 0,
    Unlink = 1,
};

enum class OrderBy : std::int32_t {
    Asc = 0,
    Desc = 1,
};

using Text = std::optional<std::string>;
template <class T>
using Array = std::optional<std::vector<T>>;

// Tokens.
template <class G>
struct CreateTokenRequest {
    Text Token;
    typename G::Kind Type{};
    Text Description;
};
template <class G>
struct CreateTokenResponse {
    std::int64_t TokenId = 0;
    typename G::Kind Type{};
    Text Token;
    Text Description;
};
struct DeleteTokenRequest {
    std::int64_t TokenId = 0;
};
struct DeleteTokenResponse {
    std::int64_t TokenId = 0;
};
struct GetTokenByIdRequest {
    std::int64_t TokenId = 0;
    bool WithProfiles = false;
};
template <class G>
struct GetTokenRequest {
    Text Token;
    typename G::LookupKind Type{};
    bool WithProfiles = false;
};
struct ProfileInfo {
    std::int64_t InnerId = 0;
    Text ProfileId;
    Text Description;
};
template <class G>
struct GetTokenResponse {
    std::int64_t TokenId = 0;
    typename G::Kind Type{};
    Text Token;
    Text Description;
    Array<ProfileInfo> Profiles;
};
struct GetTokensByIdsRequest {
    Array<GetTokenByIdRequest> Ids;
};
template <class G>
struct GetTokensRequest {
    Array<GetTokenRequest<G>> Tokens;
};
template <class G>
struct TokenInfo {
    typename G::Kind Type{};
    Text Token;
    std::optional<std::int64_t> TokenId;
    Text Description;
};
struct UpdateTokenRequest {
    std::int64_t TokenId = 0;
    Text Description;
};
struct UpdateTokenResponse {
    std::int64_t TokenId = 0;
    Text Description;
};

// Profiles. In requests InnerId is a flag (address the profile by the service's number); in
// answers it is that number.
template <class G>
struct CreateProfileRequest {
    Text ProfileId;
    Text Description;
    Array<TokenInfo<G>> Tokens;
};
template <class G>
struct CreateProfileResponse {
    Text ProfileId;
    Text Description;
    std::int64_t InnerId = 0;
    Array<TokenInfo<G>> Tokens;
};
struct GetProfileByProfileIdRequest {
    Text ProfileId;
    bool InnerId = false;
    bool WithTokens = false;
};
template <class G>
struct GetProfileByProfileIdResponse {
    Text ProfileId;
    std::int64_t InnerId = 0;
    Text Description;
    Array<TokenInfo<G>> Tokens;
};
template <class G>
struct GetProfileByTokenRequest {
    Text Token;
    typename G::Kind Type{};
    bool WithTokens = false;
};
template <class G>
struct GetProfileByTokenResponse {
    std::optional<std::int64_t> InnerId;
    Text ProfileId;
    Text Description;
    typename G::Kind Type{};
    Text Token;
    Array<TokenInfo<G>> Tokens;
};
struct GetProfilesByProfileIdsRequest {
    Array<GetProfileByProfileIdRequest> Ids;
    bool InnerId = false;
};
template <class G>
struct GetProfilesByTokensRequest {
    Array<GetProfileByTokenRequest<G>> Tokens;
};
template <class G>
struct ProfileLinkRequest {
    Text ProfileId;
    bool InnerId = false;
    Array<TokenInfo<G>> Tokens;
};
template <class G>
struct ProfileLinkResponse {
    std::int64_t InnerId = 0;
    Text ProfileId;
    Array<TokenInfo<G>> Tokens;
};
template <class G>
struct ProfileUnlinkRequest {
    Text ProfileId;
    bool InnerId = false;
    Array<TokenInfo<G>> Tokens;
};
template <class G>
struct ProfileUnlinkResponse {
    std::int64_t InnerId = 0;
    Text ProfileId;
    Array<TokenInfo<G>> Tokens;
};
struct UpdateProfileRequest {
    Text ProfileId;
    std::optional<std::int64_t> InnerId;
    Text Description;
};
struct UpdateProfileResponse {
    Text ProfileId;
    std::int64_t InnerId = 0;
    Text Description;
};

// Passports: identity documents of a person.
struct CreatePassportRequest {
    Text Name;
    Text Number;
    bool Validate = false;
    bool Decrypt = false;
};
struct CreatePassportResponse {
    std::int64_t PassportId = 0;
    Text Name;
    Text Number;
};
struct DeletePassportRequest {
    std::int64_t PassportId = 0;
};
struct DeletePassportResponse {
    std::int64_t PassportId = 0;
};
struct Account {
    Text AccountId;
    Text Login;
    Text Password;
};
struct GetPassportRequest {
    std::int64_t PassportId = 0;
    bool WithAccount = false;
    bool Decrypt = false;
};
struct GetPassportResponse {
    std::int64_t PassportId = 0;
    Text Name;
    Text Number;
    std::shared_ptr<legacy::Account> Account;
};
struct NewPassportRequest {
    Text Name;
    Text Number;
    bool Validate = false;
};
struct PassportResponse {
    std::int64_t PassportId = 0;
    Text Name;
    Text Number;
};
struct UpdatePassportRequest {
    std::int64_t PassportId = 0;
    Text Name;
    Text Number;
    bool Validate = false;
    bool Decrypt = false;
};
// Number before Name, unlike the other passport records.
struct UpdatePassportResponse {
    std::int64_t PassportId = 0;
    Text Number;
    Text Name;
};

// Accounts: an own login name and password, optionally tied to a passport.
struct CreateAccountRequest {
    Text Login;
    Text Password;
    Text ProfileId;
    std::optional<bool> InnerId;
    std::optional<std::int64_t> PassportId;
    std::shared_ptr<NewPassportRequest> Passport;
    bool Decrypt = false;
};
struct CreateAccountResponse {
    Text AccountId;
    std::optional<std::int64_t> PassportId;
    Text Login;
    Text Password;
    std::shared_ptr<PassportResponse> Passport;
};
struct DeleteAccountRequest {
    Text AccountId;
};
struct DeleteAccountResponse {
    Text AccountId;
};
struct GetAccountRequest {
    Text AccountId;
    Text Login;
    Text Password;
    bool WithPassport = false;
    bool Decrypt = false;
};
struct GetAccountResponse {
    Text AccountId;
    Text Login;
    Text Password;
    std::int64_t PassportId = 0;
    std::shared_ptr<PassportResponse> Passport;
};
struct UpdateAccountRequest {
    Text AccountId;
    Text Login;
    Text Password;
    std::optional<std::int64_t> PassportId;
    std::shared_ptr<NewPassportRequest> Passport;
    bool Decrypt = false;
};
struct UpdateAccountResponse {
    Text AccountId;
    std::optional<std::int64_t> PassportId;
    std::shared_ptr<PassportResponse> Passport;
};

// History queries: both event kinds, ascending, from offset 0, at most 50 entries unless set.
inline Array<EventType> AllEventTypes() { return std::vector<EventType>{EventType::Link, EventType::Unlink}; }

struct GetHistoryByTokenIdWebRequest {
    std::int64_t TokenId = 0;
    Array<EventType> Events = AllEventTypes();
    OrderBy Order = OrderBy::Asc;
    std::int64_t Offset = 0;
    std::int64_t Limit = 50;
};
template <class G>
struct GetHistoryByTokenWebRequest {
    Text Token;
    typename G::Kind Type{};
    Array<EventType> Events = AllEventTypes();
    OrderBy Order = OrderBy::Asc;
    std::int64_t Offset = 0;
    std::int64_t Limit = 50;
};
struct ProfileInfoHistoryRequest {
    Text ProfileId;
    bool InnerId = false;
    Array<EventType> Events = AllEventTypes();
    OrderBy Order = OrderBy::Asc;
    std::int64_t Offset = 0;
    std::int64_t Limit = 50;
};
struct ProfileInfoHistoryResponse {
    Text ProfileId;
    std::int64_t InnerId = 0;
    EventType Event = EventType::Link;
    std::int64_t TokenId = 0;
    std::int64_t Timestamp = 0;
};

}  // namespace quarnel::idmapper::detail::legacy
