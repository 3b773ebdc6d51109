/*
 * Plays the whole service, its one instance and its one leaderboard with a single object in
 * memory. Creating stores the properties, fetching the instance stores the leaderboard's id, and
 * registering stores the score, payload and tier; later reads answer from these fields. GetRanks
 * builds the board anew on every call from the stored score and a fixed table of sample players.
 * Scores are held by shared pointer, so a caller who passed one in a request may see it change.
 */
#include "client/network/stubs/tle_service_stub.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "client/network/stubs/detail/completed.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/bson_document.h"

namespace quarnel::zeph {
namespace {

using InstanceList = std::vector<std::shared_ptr<tle::ITLEInstance>>;
using LeaderboardList = std::vector<std::shared_ptr<tle::ITLELeaderboard>>;

// Every call makes a new object, so changing a row of one board cannot reach the next board.
std::shared_ptr<tle::TLEPlayerScore> NewScore(const char* playerId, std::int64_t value) {
    auto score = std::make_shared<tle::TLEPlayerScore>();
    score->PlayerId = playerId;
    score->Score = value;
    return score;
}

// The players beside the stored score, highest first. The two lowest stand below a score of a
// hundred, so that a player with a few points is placed near the end of the board.
struct TleStubFellow {
    const char* id;
    std::string_view nick;
    std::int32_t level;
    std::int64_t score;
};
// GetRanks sorts these rows again, so their order here decides only between equal scores. The
// scores fix where a player lands: 100 points come after nine rows and before the last two.
constexpr std::array<TleStubFellow, 11> kTleStubFellows = {{
    {"sample-ada", "Ada", 31, 1500},    {"sample-bruno", "Bruno", 28, 1320}, {"sample-cleo", "Cleo", 26, 1180},
    {"sample-dario", "Dario", 24, 960}, {"sample-elin", "Elin", 21, 820},    {"sample-farid", "Farid", 19, 640},
    {"sample-greta", "Greta", 15, 480}, {"sample-hugo", "Hugo", 12, 310},    {"sample-iris", "Iris", 9, 150},
    {"sample-jonas", "Jonas", 5, 60},   {"sample-kira", "Kira", 3, 20},
}};

// The record a leaderboard row reads from a payload: one document of the nick and the level.
tle::Bytes TleStubFellowPayload(const TleStubFellow& fellow) {
    const korv::BsonDocument record =
        korv::BsonDocument::Of({{"nick", korv::BsonValue::String(fellow.nick)}, {"level", korv::BsonValue::Int32(fellow.level)}});
    // A span owns nothing, so the bytes are copied into the result before the local record goes
    // away.
    const std::span<const std::uint8_t> bytes = record.Bytes();
    return tle::Bytes(bytes.begin(), bytes.end());
}

}  // namespace

// Inside the parentheses the name means the parameter, outside them the member. An empty but
// present payload still counts as given and hides the registered one in GetRanks.
TLEServiceStub::TLEServiceStub(std::optional<tle::Bytes> fakePayload) : fakePayload(std::move(fakePayload)) {}

// Needs the stub to be owned by a shared_ptr already; on a plain local object shared_from_this
// throws std::bad_weak_ptr. The handle shares ownership and so keeps the stub alive.
std::shared_ptr<tle::ITLEInstance> TLEServiceStub::AsInstance() { return shared_from_this(); }
std::shared_ptr<tle::ITLELeaderboard> TLEServiceStub::AsLeaderboard() { return shared_from_this(); }

korv::Task<std::shared_ptr<tle::ITLEInstance>> TLEServiceStub::CreateTLE(tle::TLEInstanceProperties value, CancellationToken) {
    // A new object replaces the old one, so properties handed out earlier keep their values.
    // Score, payload and tier are left as they are.
    properties = std::make_shared<tle::TLEInstanceProperties>(std::move(value));
    return detail::Done<std::shared_ptr<tle::ITLEInstance>>(AsInstance());
}

korv::Task<std::shared_ptr<tle::ITLEInstance>> TLEServiceStub::CreateOrUpdateTLE(tle::TLEInstanceProperties value,
                                                                                 CancellationToken) {
    properties = std::make_shared<tle::TLEInstanceProperties>(std::move(value));
    return detail::Done<std::shared_ptr<tle::ITLEInstance>>(AsInstance());
}

korv::Task<bool> TLEServiceStub::UpdateTLE(tle::TLEInstanceProperties value, CancellationToken) {
    // Stores the properties even when nothing was created before, after which the instance is
    // listed.
    properties = std::make_shared<tle::TLEInstanceProperties>(std::move(value));
    return detail::Done<bool>(true);
}

korv::Task<void> TLEServiceStub::DeleteTLE(std::optional<std::string>, CancellationToken) { return korv::Task<void>::Completed(); }

korv::Task<InstanceList> TLEServiceStub::GetTLEInstanceList(quarnel::DateTime, CancellationToken) {
    InstanceList list;
    // The presence of properties is what makes the instance exist for a listing.
    if (properties) list.push_back(AsInstance());
    return detail::Done<InstanceList>(std::move(list));
}

korv::Task<std::shared_ptr<tle::ITLEInstance>> TLEServiceStub::GetTLEInstance(std::optional<std::string> instanceId,
                                                                              CancellationToken) {
    // The id does not select anything; it is kept and later reported as the leaderboard's id.
    singleLeaderboardId = std::move(instanceId);
    return detail::Done<std::shared_ptr<tle::ITLEInstance>>(AsInstance());
}

korv::Task<std::shared_ptr<tle::ITLELeaderboard>> TLEServiceStub::GetTLELeaderboard(std::optional<std::string>, CancellationToken) {
    // The id asked for is ignored and does not replace the one kept by GetTLEInstance.
    return detail::Done<std::shared_ptr<tle::ITLELeaderboard>>(AsLeaderboard());
}

korv::Task<LeaderboardList> TLEServiceStub::GetPlayerLeaderboards(std::optional<std::string>, std::int32_t, std::int32_t,
                                                                  CancellationToken) {
    return detail::Done<LeaderboardList>(LeaderboardList{AsLeaderboard()});
}

bool TLEServiceStub::IsValid(quarnel::DateTime) const { return true; }

std::optional<std::string> TLEServiceStub::InstanceId() const {
    // Turns a read before creation into a catchable exception where following the null pointer
    // would be undefined behaviour.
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
    // Null until properties are stored; afterwards the caller gets the stub's own object, not a
    // copy.
    return detail::Done<std::shared_ptr<tle::TLEInstanceProperties>>(properties);
}

korv::Task<LeaderboardList> TLEServiceStub::GetTLELeaderboardList(std::int32_t, std::int32_t, CancellationToken) {
    return detail::Done<LeaderboardList>(LeaderboardList{AsLeaderboard()});
}

korv::Task<std::shared_ptr<tle::TLELeaderboardProperties>> TLEServiceStub::GetLeaderboardProperties() {
    auto result = std::make_shared<tle::TLELeaderboardProperties>();
    // The id stays unset until GetTLEInstance has been called. The result is new on each call, but
    // the properties inside are shared with the stub.
    result->Id = singleLeaderboardId;
    result->Tier = tier;
    result->TLEInstanceProperties = properties;
    return detail::Done<std::shared_ptr<tle::TLELeaderboardProperties>>(std::move(result));
}

std::int64_t TLEServiceStub::AddScore(std::shared_ptr<tle::TLEPlayerScore> added) {
    // Checked before anything is changed, so a null score leaves the total as it was. The
    // exception leaves the AddPlayerScore call itself, not the task's result.
    if (!added) throw korv::NullReferenceException();
    if (score) {
        // Adds as unsigned because signed overflow is undefined; the sum wraps, so the largest
        // value plus 1 becomes the smallest. Only the points are taken: the stored player id
        // stays.
        score->Score = static_cast<std::int64_t>(static_cast<std::uint64_t>(score->Score) + static_cast<std::uint64_t>(added->Score));
    } else {
        // The first score is adopted as the stored object, so later additions are written into it.
        score = std::move(added);
    }
    return score->Score;
}

korv::Task<std::int64_t> TLEServiceStub::AddPlayerScore(tle::TLEPlayerScore added, CancellationToken) {
    // The value is moved into an object of the stub's own, so the caller holds no pointer to the
    // total.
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
    // Replaces the total instead of adding to it, and a null score clears it.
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
    // One row per sample player and one for the stored score.
    std::vector<tle::TLEPlayerRank> ranks(kTleStubFellows.size() + 1);
    // With neither payload present the row simply has none.
    ranks[0].BinaryPayload = fakePayload ? fakePayload : payload;
    ranks[0].PlayerScore = score ? score : NewScore("sample-lena", 2);
    for (std::size_t i = 0; i < kTleStubFellows.size(); ++i) {
        ranks[i + 1].BinaryPayload = TleStubFellowPayload(kTleStubFellows[i]);
        ranks[i + 1].PlayerScore = NewScore(kTleStubFellows[i].id, kTleStubFellows[i].score);
    }
    // Both the stable sort and the stored row's place at index 0 are needed for ties: with 20
    // points it stays ahead of the sample player who also has 20. The comparison must remain
    // strict, as sorting requires.
    std::stable_sort(ranks.begin(), ranks.end(), [](const tle::TLEPlayerRank& a, const tle::TLEPlayerRank& b) {
        return a.PlayerScore->Score > b.PlayerScore->Score;
    });
    // Ranks are numbered from zero, and only after sorting, when a row's index is its place.
    for (std::size_t i = 0; i < ranks.size(); ++i) ranks[i].Rank = static_cast<std::int32_t>(i);
    return detail::Done<std::vector<tle::TLEPlayerRank>>(std::move(ranks));
}

korv::Task<std::shared_ptr<tle::TLEPlayerRank>> TLEServiceStub::GetPlayerRank(std::optional<std::string>, CancellationToken) {
    // Does not consult the sample board: the rank is 0, the payload is the registered one even
    // when the constructor was given another, and the score is null until one is stored.
    auto rank = std::make_shared<tle::TLEPlayerRank>();
    rank->Rank = 0;
    rank->BinaryPayload = payload;
    rank->PlayerScore = score;
    return detail::Done<std::shared_ptr<tle::TLEPlayerRank>>(std::move(rank));
}

}  // namespace quarnel::zeph
