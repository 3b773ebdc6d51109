#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/leaderboards.h"

namespace quarnel::zeph {

namespace detail {
// Give the instance and the leaderboard each their own Id, which the two interfaces both declare.
class TLEInstanceIdentity : public tle::ITLEInstance {
public:
    std::optional<std::string> Id() const final { return InstanceId(); }

protected:
    virtual std::optional<std::string> InstanceId() const = 0;
};
class TLELeaderboardIdentity : public tle::ITLELeaderboard {
public:
    std::optional<std::string> Id() const final { return LeaderboardId(); }

protected:
    virtual std::optional<std::string> LeaderboardId() const = 0;
};
}  // namespace detail

// The leaderboard service of local play: one object that is at once the scheduler, the one
// instance and the one leaderboard of twelve (the player among eleven sample players), holding
// the last properties, one player score, one payload,
// the last asked leaderboard id and the tier. Every answer is an already completed task. Not
// thread-safe: one caller at a time (the local server serves one player on one thread).
class TLEServiceStub final : public tle::ITLEScheduler,
                             public detail::TLEInstanceIdentity,
                             public detail::TLELeaderboardIdentity,
                             public std::enable_shared_from_this<TLEServiceStub> {
public:
    // fakePayload: the payload of the stored score's rank in GetRanks; none uses the stored payload.
    explicit TLEServiceStub(std::optional<tle::Bytes> fakePayload = std::nullopt);

    // Scheduler ------------------------------------------------------------------------------------
    // Store the properties and answer this object as the instance.
    korv::Task<std::shared_ptr<tle::ITLEInstance>> CreateTLE(tle::TLEInstanceProperties properties,
                                                             CancellationToken cancellationToken) override;
    korv::Task<std::shared_ptr<tle::ITLEInstance>> CreateOrUpdateTLE(tle::TLEInstanceProperties properties,
                                                                     CancellationToken cancellationToken) override;
    // Stores the properties; true.
    korv::Task<bool> UpdateTLE(tle::TLEInstanceProperties properties, CancellationToken cancellationToken) override;
    // Done; nothing changes.
    korv::Task<void> DeleteTLE(std::optional<std::string> instanceId, CancellationToken cancellationToken) override;
    // This object when properties are stored, else empty.
    korv::Task<std::vector<std::shared_ptr<tle::ITLEInstance>>> GetTLEInstanceList(quarnel::DateTime pivotTime,
                                                                                  CancellationToken cancellationToken) override;
    // Remembers the id as the leaderboard id; answers this object.
    korv::Task<std::shared_ptr<tle::ITLEInstance>> GetTLEInstance(std::optional<std::string> instanceId,
                                                                  CancellationToken cancellationToken) override;
    // This object (scheduler and instance alike).
    korv::Task<std::shared_ptr<tle::ITLELeaderboard>> GetTLELeaderboard(std::optional<std::string> leaderboardId,
                                                                        CancellationToken cancellationToken) override;
    // A list holding this object.
    korv::Task<std::vector<std::shared_ptr<tle::ITLELeaderboard>>> GetPlayerLeaderboards(
        std::optional<std::string> playerId, std::int32_t offset, std::int32_t count, CancellationToken cancellationToken) override;

    // Instance and leaderboard ---------------------------------------------------------------------
    // Always true.
    bool IsValid(quarnel::DateTime pivotTime) const override;
    // Stores the request's score object, payload and tier; answers this object as the leaderboard.
    korv::Task<std::shared_ptr<tle::ITLELeaderboard>> RegisterPlayer(tle::PlayerRegistrationRequest request,
                                                                     CancellationToken cancellationToken) override;
    // Fails with korv::NotImplementedException.
    korv::Task<std::shared_ptr<tle::ITLELeaderboard>> RegisterPlayer(std::uint32_t tier, tle::TLEPlayerScore score,
                                                                     std::optional<std::string> jsonPayload,
                                                                     CancellationToken cancellationToken) override;
    // The stored properties (null before any).
    korv::Task<std::shared_ptr<tle::TLEInstanceProperties>> GetProperties(CancellationToken cancellationToken) override;
    korv::Task<std::vector<std::shared_ptr<tle::ITLELeaderboard>>> GetTLELeaderboardList(
        std::int32_t offset, std::int32_t count, CancellationToken cancellationToken) override;
    // New properties: the remembered leaderboard id, the stored tier and instance properties.
    korv::Task<std::shared_ptr<tle::TLELeaderboardProperties>> GetLeaderboardProperties() override;
    // With a score stored, adds the given Score to it; otherwise stores the given score. Answers the
    // stored score's new total.
    korv::Task<std::int64_t> AddPlayerScore(tle::TLEPlayerScore score, CancellationToken cancellationToken) override;
    // The same with the request's score object, which is kept (and later totals show in it) when
    // none was stored.
    korv::Task<std::int64_t> AddPlayerScore(tle::PlayerScoreRequest request, CancellationToken cancellationToken) override;
    korv::Task<void> SetPlayerScore(tle::TLEPlayerScore score, CancellationToken cancellationToken) override;
    korv::Task<void> SetPlayerScore(tle::PlayerScoreRequest request, CancellationToken cancellationToken) override;
    // Stores the payload.
    korv::Task<void> SetPlayerData(std::optional<std::string> playerId, tle::Bytes binaryPayload,
                                   CancellationToken cancellationToken) override;
    // Fails with korv::NotImplementedException.
    korv::Task<void> SetPlayerData(std::optional<std::string> playerId, std::optional<std::string> jsonPayload,
                                   CancellationToken cancellationToken) override;
    // Twelve ranks: the stored score (or "sample-lena" with 2) with the fake payload (or the stored
    // one), and eleven sample players ("sample-ada" with 1500 down to "sample-kira" with 20, each
    // payload a document of "nick" and "level"); sorted by score, highest first, ties in that order,
    // numbered from 0.
    korv::Task<std::vector<tle::TLEPlayerRank>> GetRanks(CancellationToken cancellationToken) override;
    // Rank 0 with the stored payload and score, whatever the player.
    korv::Task<std::shared_ptr<tle::TLEPlayerRank>> GetPlayerRank(std::optional<std::string> playerId,
                                                                  CancellationToken cancellationToken) override;

protected:
    // The stored properties' Id; throws korv::NullReferenceException while none are stored.
    std::optional<std::string> InstanceId() const override;
    std::optional<std::string> LeaderboardId() const override { return singleLeaderboardId; }

private:
    std::int64_t AddScore(std::shared_ptr<tle::TLEPlayerScore> added);
    std::shared_ptr<tle::ITLEInstance> AsInstance();
    std::shared_ptr<tle::ITLELeaderboard> AsLeaderboard();

    std::shared_ptr<tle::TLEInstanceProperties> properties;
    std::shared_ptr<tle::TLEPlayerScore> score;
    std::optional<tle::Bytes> payload;
    std::optional<std::string> singleLeaderboardId;
    std::uint32_t tier = 0;
    std::optional<tle::Bytes> fakePayload;
};

}  // namespace quarnel::zeph
