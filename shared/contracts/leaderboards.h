#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/cancellation.h"
#include "shared/contracts/errors.h"
#include "shared/contracts/time_types.h"
#include "shared/framework/core/task.h"

// The time-limited leaderboard service contract: instances with a start time and a duration that
// group registered players into leaderboards (baskets) of a fixed size by tier, one score and one
// payload per player. Operations take their cancellation token last.
namespace quarnel::tle {

struct TLEInstanceProperties {
    std::optional<std::string> Id;
    DateTime StartTime{};
    TimeSpan Duration{};
    // Players per leaderboard.
    std::uint32_t RatingBasketSize = 0;
    // Deprecated: "Use BinaryPayload to save custom data".
    bool Paused = false;
    // Deprecated: "Use BinaryPayload instead".
    std::optional<std::string> JsonPayload;
    // The instance's custom data.
    std::optional<std::vector<std::uint8_t>> BinaryPayload;
    // Version text of the shared logic that wrote the properties.
    std::optional<std::string> SLVersion;
};

struct TLELeaderboardProperties {
    std::optional<std::string> Id;
    std::uint32_t Tier = 0;
    std::shared_ptr<tle::TLEInstanceProperties> TLEInstanceProperties;
};

struct TLEPlayerScore {
    std::optional<std::string> PlayerId;
    std::int64_t Score = 0;
};

struct TLEPlayerRank {
    std::int32_t Rank = 0;
    std::shared_ptr<TLEPlayerScore> PlayerScore;
    // Deprecated: "Use BinaryPayload instead".
    std::optional<std::string> JsonPayload;
    std::optional<std::vector<std::uint8_t>> BinaryPayload;
};

// The placement rule the service applies when it registers a player.
enum class RegistrationStrategy : std::int32_t {
    FillOrCreateNewBasket = 0,
    FillExistingBasket = 1,
};

struct PlayerRegistrationRequest {
    std::uint32_t Tier = 0;
    // The starting score.
    std::shared_ptr<TLEPlayerScore> PlayerScore;
    std::optional<std::vector<std::uint8_t>> BinaryPayload;
    RegistrationStrategy Strategy = RegistrationStrategy::FillOrCreateNewBasket;
    // The moment the request refers to: the UTC time of the request's creation unless set.
    DateTime PivotTime = UtcNow();
    // Deprecated: "Use binary payload instead".
    std::optional<std::string> JsonPayload;
};

struct PlayerScoreRequest {
    std::shared_ptr<TLEPlayerScore> PlayerScore;
    // The UTC time of the request's creation unless set.
    DateTime PivotTime = UtcNow();
};

// Common base of the service's errors.
class TLEException : public ApplicationException {
protected:
    TLEException(const std::string& message, std::exception_ptr inner) : ApplicationException(message, std::move(inner)) {}
};

// An error about an instance, with its id.
class TLEInstanceException final : public TLEException {
public:
    TLEInstanceException(std::optional<std::string> instanceId, const std::string& message,
                         std::exception_ptr inner = nullptr)
        : TLEException(message, std::move(inner)), TLEInstanceId(std::move(instanceId)) {}

    std::optional<std::string> TLEInstanceId;
};

// An error about a player in a leaderboard, with both ids. The three-argument form has no inner error.
class TLELeaderboardException final : public TLEException {
public:
    TLELeaderboardException(std::optional<std::string> leaderboardId, std::optional<std::string> playerId,
                            const std::string& message, std::exception_ptr inner = nullptr)
        : TLEException(message, std::move(inner)),
          TLELeaderboardId(std::move(leaderboardId)),
          PlayerId(std::move(playerId)) {}

    std::optional<std::string> TLELeaderboardId;
    std::optional<std::string> PlayerId;
};

using Bytes = std::vector<std::uint8_t>;

class ITLELeaderboard {
public:
    virtual ~ITLELeaderboard() = default;
    virtual std::optional<std::string> Id() const = 0;
    virtual bool IsValid(DateTime pivotTime) const = 0;
    virtual korv::Task<std::shared_ptr<TLELeaderboardProperties>> GetLeaderboardProperties() = 0;
    // The new score.
    [[deprecated("Use overloaded instead")]] virtual korv::Task<std::int64_t> AddPlayerScore(
        TLEPlayerScore score, CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::int64_t> AddPlayerScore(PlayerScoreRequest request, CancellationToken cancellationToken) = 0;
    [[deprecated("Use overloaded instead")]] virtual korv::Task<void> SetPlayerScore(
        TLEPlayerScore score, CancellationToken cancellationToken) = 0;
    virtual korv::Task<void> SetPlayerScore(PlayerScoreRequest request, CancellationToken cancellationToken) = 0;
    [[deprecated("Use with byte[] param as payload")]] virtual korv::Task<void> SetPlayerData(
        std::optional<std::string> playerId, std::optional<std::string> jsonPayload,
        CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::vector<TLEPlayerRank>> GetRanks(CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::shared_ptr<TLEPlayerRank>> GetPlayerRank(std::optional<std::string> playerId,
                                                                     CancellationToken cancellationToken) = 0;
    virtual korv::Task<void> SetPlayerData(std::optional<std::string> playerId, Bytes binaryPayload,
                                           CancellationToken cancellationToken) = 0;
};

class ITLEInstance {
public:
    virtual ~ITLEInstance() = default;
    virtual std::optional<std::string> Id() const = 0;
    // Whether the instance runs at that time.
    virtual bool IsValid(DateTime pivotTime) const = 0;
    [[deprecated("Use RegisterPlayer overloaded instead")]] virtual korv::Task<std::shared_ptr<ITLELeaderboard>>
    RegisterPlayer(std::uint32_t tier, TLEPlayerScore score, std::optional<std::string> jsonPayload,
                   CancellationToken cancellationToken) = 0;
    // The leaderboard the player was placed in.
    virtual korv::Task<std::shared_ptr<ITLELeaderboard>> RegisterPlayer(PlayerRegistrationRequest request,
                                                                        CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::shared_ptr<TLEInstanceProperties>> GetProperties(CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::shared_ptr<ITLELeaderboard>> GetTLELeaderboard(std::optional<std::string> leaderboardId,
                                                                           CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::vector<std::shared_ptr<ITLELeaderboard>>> GetTLELeaderboardList(
        std::int32_t offset, std::int32_t count, CancellationToken cancellationToken) = 0;
};

class ITLEScheduler {
public:
    virtual ~ITLEScheduler() = default;
    [[deprecated("Use CreateOrUpdate instead")]] virtual korv::Task<std::shared_ptr<ITLEInstance>> CreateTLE(
        TLEInstanceProperties properties, CancellationToken cancellationToken) = 0;
    [[deprecated("Use CreateOrUpdate instead")]] virtual korv::Task<bool> UpdateTLE(
        TLEInstanceProperties properties, CancellationToken cancellationToken) = 0;
    virtual korv::Task<void> DeleteTLE(std::optional<std::string> instanceId, CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::vector<std::shared_ptr<ITLEInstance>>> GetTLEInstanceList(
        DateTime pivotTime, CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::shared_ptr<ITLEInstance>> GetTLEInstance(std::optional<std::string> instanceId,
                                                                     CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::shared_ptr<ITLELeaderboard>> GetTLELeaderboard(std::optional<std::string> leaderboardId,
                                                                           CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::vector<std::shared_ptr<ITLELeaderboard>>> GetPlayerLeaderboards(
        std::optional<std::string> playerId, std::int32_t offset, std::int32_t count,
        CancellationToken cancellationToken) = 0;
    virtual korv::Task<std::shared_ptr<ITLEInstance>> CreateOrUpdateTLE(TLEInstanceProperties properties,
                                                                        CancellationToken cancellationToken) = 0;
};

}  // namespace quarnel::tle
