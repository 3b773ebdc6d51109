#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/contracts/cancellation.h"
#include "shared/framework/core/task.h"

// The partner edition's connector contract: deleting a player's account at the partner, and test
// identities for the edition's real-name registration, grouped by age band; with do-nothing stubs.
namespace quarnel::lorvane {

// The script of the generated names.
enum class CharacterSet : std::int32_t {
    chinese = 0,
    latin = 1,
};

struct DeleteAccountResponse {
    // The partner's result code and message.
    std::int32_t status = 0;
    std::optional<std::string> msg;
};

struct ChineseFakeUser {
    std::optional<std::string> Name;
    // The resident identity number.
    std::optional<std::string> Rin;
    // Age in years.
    std::int32_t Age = 0;
};

struct GetRinResponse {
    std::optional<std::vector<ChineseFakeUser>> Child;
    std::optional<std::vector<ChineseFakeUser>> Preteen;
    std::optional<std::vector<ChineseFakeUser>> Teen;
    std::optional<std::vector<ChineseFakeUser>> Adult;
};

// The connector reported a failure.
class LorvaneConnectorException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The call may succeed when repeated.
class RetryRequiredException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The partner is still processing an earlier request in the background.
class BackgroundTaskPendingException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IAccountDeletionClient {
public:
    virtual ~IAccountDeletionClient() = default;
    virtual korv::Task<std::shared_ptr<DeleteAccountResponse>> DeleteAccount(std::optional<std::string> playerId,
                                                                             CancellationToken cancellationToken) = 0;
};

class IFakeRidsGeneratorClient {
public:
    virtual ~IFakeRidsGeneratorClient() = default;
    // count: the number of identities wanted.
    virtual korv::Task<std::shared_ptr<GetRinResponse>> GetRids(std::int32_t count, CharacterSet charset,
                                                                CancellationToken cancellationToken) = 0;
};

// Answers every call at once with no response record.
class StubAccountDeletionClient final : public IAccountDeletionClient {
public:
    korv::Task<std::shared_ptr<DeleteAccountResponse>> DeleteAccount(std::optional<std::string>,
                                                                     CancellationToken) override {
        return korv::Task<std::shared_ptr<DeleteAccountResponse>>::FromResult(std::shared_ptr<DeleteAccountResponse>());
    }
};

// Answers every call at once with no response record.
class StubFakeRidsGeneratorClient final : public IFakeRidsGeneratorClient {
public:
    korv::Task<std::shared_ptr<GetRinResponse>> GetRids(std::int32_t, CharacterSet, CancellationToken) override {
        return korv::Task<std::shared_ptr<GetRinResponse>>::FromResult(std::shared_ptr<GetRinResponse>());
    }
};

}  // namespace quarnel::lorvane
