#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/cancellation.h"
#include "shared/contracts/errors.h"
#include "shared/framework/core/task.h"

// The account-id mapping contract, current generation: tokens (a login identity: a kind and the
// identifier that kind's platform gives the user), profile records holding the game's profile id
// and its linked tokens, the link history, the answer envelope, and the three service interfaces.
// Plain records; nested records and lists that may be absent are shared pointers and optionals.
namespace quarnel::idmapper {

// The service's error code texts.
struct ErrorCode {
    static constexpr const char* AuthorizationInvalidData = "40101";
    static constexpr const char* AuthorizationAccessDenied = "40102";
    static constexpr const char* UnknownServiceError = "50001";
    static constexpr const char* ParametersValidationError = "50201";
    static constexpr const char* ChinaPassportErrorValidate = "50202";
    static constexpr const char* InvalidUserIdOrPassword = "50203";
    static constexpr const char* UnknownEntityId = "50204";
    static constexpr const char* ChinaPassportAlreadyExist = "50205";
    static constexpr const char* AccountAlreadyExist = "50206";
    static constexpr const char* ChinaPassportAlreadyLinked = "50207";
    static constexpr const char* ProfileAlreadyExist = "50208";
    static constexpr const char* TokenStrategyLimitReached = "50209";
};

// A call that failed as a whole: HTTP status, bodies, field errors and one of the ErrorCode texts.
// Construction takes the status code, the error code, the message and the inner error.
class IdMapperException : public ServiceCallException {
public:
    using ServiceCallException::ServiceCallException;
};

namespace v3 {

// The class of a failure, numbered as the matching HTTP status codes.
enum class ErrorCode : std::int32_t {
    PartialContent = 206,
    BadRequest = 400,
    NotFound = 404,
    Conflict = 409,
    InternalServerError = 500,
};

enum class EventType : std::int32_t {
    Link = 0,
    Unlink = 1,
};

struct TokenRequest {
    // The kind: the name of an AuthPlatform member.
    std::optional<std::string> Type;
    std::optional<std::string> Token;
};

struct TokenResponse {
    std::int32_t Id = 0;
    std::optional<std::string> Type;
    std::optional<std::string> Token;
};

struct CreateProfileRequest {
    std::optional<std::string> GameProfileId;
    std::optional<std::vector<TokenRequest>> Tokens;
};

struct ProfileResponse {
    virtual ~ProfileResponse() = default;
    // The service's number of the profile record.
    std::int32_t Id = 0;
    std::optional<std::string> GameProfileId;
};

// A profile with every token linked to it; usable wherever a ProfileResponse is expected.
struct ProfileWithTokensResponse : ProfileResponse {
    std::optional<std::vector<TokenResponse>> Tokens;
};

struct HistoryEventResponse {
    std::shared_ptr<ProfileResponse> Profile;
    std::shared_ptr<TokenResponse> Token;
    EventType Event = EventType::Link;
    std::int64_t Timestamp = 0;
};

struct ErrorItemResponse {
    std::optional<std::string> Id;
    std::optional<std::string> Field;
    std::optional<std::string> Message;
    v3::ErrorCode ErrorCode = static_cast<v3::ErrorCode>(0);
};

struct ErrorResponse {
    std::optional<std::string> Message;
    v3::ErrorCode ErrorCode = static_cast<v3::ErrorCode>(0);
    // Empty (not absent) in a new record.
    std::optional<std::vector<ErrorItemResponse>> Errors = std::vector<ErrorItemResponse>();
};

// The answer envelope. T is itself a nullable type where the service may answer nothing (a shared
// pointer, an optional list), so the "empty value of T" is T{}.
template <class T>
struct IdMapperResponse {
    // Nothing set: IsSuccess false, Data empty, Error absent.
    IdMapperResponse() = default;
    // A success carrying the data.
    explicit IdMapperResponse(T data) : IsSuccess(true), Data(std::move(data)) {}
    // A failure: Data is the empty value of T.
    explicit IdMapperResponse(std::shared_ptr<ErrorResponse> error) : Data(), Error(std::move(error)) {}

    bool IsSuccess = false;
    // Meaningful only on success.
    T Data{};
    std::shared_ptr<ErrorResponse> Error;
};

struct PaginationRequest {
    static constexpr std::int32_t DEFAULT_PAGE = 1;
    static constexpr std::int32_t DEFAULT_PAGE_SIZE = 100;
    // Counted from 1.
    std::int32_t Page = DEFAULT_PAGE;
    std::int32_t PageSize = DEFAULT_PAGE_SIZE;
};

template <class T>
struct PaginationResponse {
    std::int32_t Page = 0;
    std::int32_t PageSize = 0;
    std::int32_t TotalItemsCount = 0;
    std::int32_t PagesCount = 0;
    std::optional<std::vector<T>> Items;
};

using ProfilePtr = std::shared_ptr<ProfileWithTokensResponse>;
using ProfileList = std::optional<std::vector<ProfileWithTokensResponse>>;
using HistoryPage = std::shared_ptr<PaginationResponse<HistoryEventResponse>>;
// The answer of an operation that answers no data (always absent).
using NoData = std::shared_ptr<void>;

// A failure the service reports comes back as an answer (IsSuccess false), not as a failed task.
class IHistoryService {
public:
    virtual ~IHistoryService() = default;
    virtual korv::Task<IdMapperResponse<HistoryPage>> GetHistoryByGameProfileId(
        std::optional<std::string> gameProfileId, std::int32_t page, std::int32_t pageSize,
        CancellationToken cancellationToken) = 0;
    virtual korv::Task<IdMapperResponse<HistoryPage>> GetHistoryByTokenId(std::int32_t tokenId, std::int32_t page,
                                                                         std::int32_t pageSize,
                                                                         CancellationToken cancellationToken) = 0;
};

class IProfileService {
public:
    virtual ~IProfileService() = default;
    // Creates a profile record with the game profile id and links the tokens to it.
    virtual korv::Task<IdMapperResponse<ProfilePtr>> CreateProfile(CreateProfileRequest createProfileRequest,
                                                                  CancellationToken cancellationToken) = 0;
    // Links the tokens to the profile; answers the profile with all its tokens.
    virtual korv::Task<IdMapperResponse<ProfilePtr>> LinkProfile(std::optional<std::string> gameProfileId,
                                                                std::vector<TokenRequest> tokens,
                                                                CancellationToken cancellationToken) = 0;
    virtual korv::Task<IdMapperResponse<ProfilePtr>> UnlinkProfile(std::optional<std::string> gameProfileId,
                                                                  std::vector<TokenRequest> tokens,
                                                                  CancellationToken cancellationToken) = 0;
    virtual korv::Task<IdMapperResponse<ProfilePtr>> GetProfileById(std::int32_t id,
                                                                   CancellationToken cancellationToken) = 0;
    virtual korv::Task<IdMapperResponse<ProfilePtr>> GetProfileByGameProfileId(
        std::optional<std::string> gameProfileId, CancellationToken cancellationToken) = 0;
    virtual korv::Task<IdMapperResponse<ProfilePtr>> GetProfileByToken(std::optional<std::string> tokenType,
                                                                      std::optional<std::string> token,
                                                                      CancellationToken cancellationToken) = 0;
    virtual korv::Task<IdMapperResponse<NoData>> DeleteProfileByGameProfileId(std::optional<std::string> gameProfileId,
                                                                             CancellationToken cancellationToken) = 0;
};

class IProfilesService {
public:
    virtual ~IProfilesService() = default;
    virtual korv::Task<IdMapperResponse<ProfileList>> GetProfilesByGameProfileIds(
        std::vector<std::string> gameProfileIds, CancellationToken cancellationToken) = 0;
    // One entry per profile record owning at least one of the tokens, each with all its tokens; no
    // profile found is a success with no entries.
    virtual korv::Task<IdMapperResponse<ProfileList>> GetProfilesByTokens(std::vector<TokenRequest> tokens,
                                                                         CancellationToken cancellationToken) = 0;
};

}  // namespace v3
}  // namespace quarnel::idmapper
