#include "client/network/stubs/tle_service_stub.h"

#include <algorithm>

#include "client/network/stubs/detail/completed.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {
namespace {

using InstanceList = std::vector<std::shared_ptr<tle::ITLEInstance>>;
using LeaderboardList = std::vector<std::shared_ptr<tle::ITLELeaderboard>>;

std::shared_ptr<tle::TLEPlayerScore> NewScore(const char* playerId, std::int64_t value) {
    auto score = std::make_shared<tle::TLEPlayerScore>();
    score->PlayerId = playerId;
    score->Score = value;
    return score;
}

}  // namespace

TLEServiceStub::TLEServiceStub(std::optional<tle::Bytes> fakePayload) : fakePayload(std::move(fakePayload)) {}

std::shared_ptr<tle::ITLEInstance> TLEServiceStub::AsInstance() { return shared_from_this(); }
std::shared_ptr<tle::ITLELeaderboard> TLEServiceStub::AsLeaderboard() { return shared_from_this(); }

korv::Task<std::shared_ptr<tle::ITLEInstance>> TLEServiceStub::CreateTLE(tle::TLEInstanceProperties value, CancellationToken) {
    properties = std::make_shared<tle::TLEInstanceProperties>(std::move(value));
    return detail::Done<std::shared_ptr<tle::ITLEInstance>>(AsInstance());
}

korv::Task<std::shared_ptr<tle::ITLEInstance>> TLEServiceStub::CreateOrUpdateTLE(tle::TLEInstanceProperties value,
                                                                                 CancellationToken) {
    properties = std::make_shared<tle::TLEInstanceProperties>(std::move(value));
    return detail::Done<std::shared_ptr<tle::ITLEInstance>>(AsInstance());
}

korv::Task<bool> TLEServiceStub::UpdateTLE(tle::TLEInstanceProperties value, CancellationToken) {
    properties = std::make_shared<tle::TLEInstanceProperties>(std::move(value));
    return detail::Done<bool>(true);
}

korv::Task<void> TLEServiceStub::DeleteTLE(std::optional<std::string>, CancellationToken) { return korv::Task<void>::Completed(); }

korv::Task<InstanceList> TLEServiceStub::GetTLEInstanceList(quarnel::DateTime, CancellationToken) {
    InstanceList list;
    if (properties) list.push_back(AsInstance());
    return detail::Done<InstanceList>(std::move(list));
}

korv::Task<std::shared_ptr<tle::ITLEInstance>> TLEServiceStub::GetTLEInstance(std::optional<std::string> instanceId,
                                                                              CancellationToken) {
    singleLeaderboardId = std::move(instanceId);
    return detail::Done<std::shared_ptr<tle::ITLEInstance>>(AsInstance());
}

korv::Task<std::shared_ptr<tle::ITLELeaderboard>> TLEServiceStub::GetTLELeaderboard(std::optional<std::string>, CancellationToken) {
    return detail::Done<std::shared_ptr<tle::ITLELeaderboard>>(AsLeaderboard());
}

korv::Task<LeaderboardList> TLEServiceStub::GetPlayerLeaderboards(std::optional<std::string>, std::int32_t, std::int32_t,
                                                                  CancellationToken) {
    return detail::Done<LeaderboardList>(LeaderboardList{AsLeaderboard()});
}

bool TLEServiceStub::IsValid(quarnel::DateTime) const { return true; }

std::optional<std::string> TLEServiceStub::InstanceId() const {
    if (!properties) throw korv::NullReferenceException();
    return properties->Id;
}

korv::Task<std::shared_ptr<tle::ITLELeaderboard>> TLEServiceStub::RegisterPlayer(tle::PlayerRegistrationRequest request,
                                                                                 CancellationToken) {
    score = std::move(request.PlayerScore);
    payload = std::move(request.BinaryPayload);
    tier = request.Tier;
    return detail::Done<std::shared_ptr<tle::ITLELeaderboard>>(AsLeaderboard());
}

korv::Task<std::shared_ptr<tle::ITLELeaderboard>> TLEServiceStub::RegisterPlayer(std::uint32_t, tle::TLEPlayerScore,
                                                                                 std::optional<std::string>, CancellationToken) {
    return detail::NotImplemented<std::shared_ptr<tle::ITLELeaderboard>>();
}

korv::Task<std::shared_ptr<tle::TLEInstanceProperties>> TLEServiceStub::GetProperties(CancellationToken) {
    return detail::Done<std::shared_ptr<tle::TLEInstanceProperties>>(properties);
}

korv::Task<LeaderboardList> TLEServiceStub::GetTLELeaderboardList(std::int32_t, std::int32_t, CancellationToken) {
    return detail::Done<LeaderboardList>(LeaderboardList{AsLeaderboard()});
}

korv::Task<std::shared_ptr<tle::TLELeaderboardProperties>> TLEServiceStub::GetLeaderboardProperties() {
    auto result = std::make_shared<tle::TLELeaderboardProperties>();
    result->Id = singleLeaderboardId;
    result->Tier = tier;
    result->TLEInstanceProperties = properties;
    return detail::Done<std::shared_ptr<tle::TLELeaderboardProperties>>(std::move(result));
}

std::int64_t TLEServiceStub::AddScore(std::shared_ptr<tle::TLEPlayerScore> added) {
    if (!added) throw korv::NullReferenceException();
    if (score) {
        score->Score = static_cast<std::int64_t>(static_cast<std::uint64_t>(score->Score) + static_cast<std::uint64_t>(added->Score));
    } else {
        score = std::move(added);
    }
    return score->Score;
}

korv::Task<std::int64_t> TLEServiceStub::AddPlayerScore(tle::TLEPlayerScore added, CancellationToken) {
    return detail::Done<std::int64_t>(AddScore(std::make_shared<tle::TLEPlayerScore>(std::move(added))));
}

korv::Task<std::int64_t> TLEServiceStub::AddPlayerScore(tle::PlayerScoreRequest request, CancellationToken) {
    return detail::Done<std::int64_t>(AddScore(std::move(request.PlayerScore)));
}

korv::Task<void> TLEServiceStub::SetPlayerScore(tle::TLEPlayerScore value, CancellationToken) {
    score = std::make_shared<tle::TLEPlayerScore>(std::move(value));
    return korv::Task<void>::Completed();
}

korv::Task<void> TLEServiceStub::SetPlayerScore(tle::PlayerScoreRequest request, CancellationToken) {
    score = std::move(request.PlayerScore);
    return korv::Task<void>::Completed();
}

korv::Task<void> TLEServiceStub::SetPlayerData(std::optional<std::string>, tle::Bytes binaryPayload, CancellationToken) {
    payload = std::move(binaryPayload);
    return korv::Task<void>::Completed();
}

korv::Task<void> TLEServiceStub::SetPlayerData(std::optional<std::string>, std::optional<std::string>, CancellationToken) {
    return detail::NotImplemented<void>();
}

korv::Task<std::vector<tle::TLEPlayerRank>> TLEServiceStub::GetRanks(CancellationToken) {
    std::vector<tle::TLEPlayerRank> ranks(2);
    ranks[0].BinaryPayload = fakePayload ? fakePayload : payload;
    ranks[0].PlayerScore = score ? score : NewScore("fake2", 2);
    ranks[1].BinaryPayload = payload;
    ranks[1].PlayerScore = NewScore("fake", 1);
    std::stable_sort(ranks.begin(), ranks.end(), [](const tle::TLEPlayerRank& a, const tle::TLEPlayerRank& b) {
        return a.PlayerScore->Score > b.PlayerScore->Score;
    });
    for (std::size_t i = 0; i < ranks.size(); ++i) ranks[i].Rank = static_cast<std::int32_t>(i);
    return detail::Done<std::vector<tle::TLEPlayerRank>>(std::move(ranks));
}

korv::Task<std::shared_ptr<tle::TLEPlayerRank>> TLEServiceStub::GetPlayerRank(std::optional<std::string>, CancellationToken) {
    auto rank = std::make_shared<tle::TLEPlayerRank>();
    rank->Rank = 0;
    rank->BinaryPayload = payload;
    rank->PlayerScore = score;
    return detail::Done<std::shared_ptr<tle::TLEPlayerRank>>(std::move(rank));
}

}  // namespace quarnel::zeph
