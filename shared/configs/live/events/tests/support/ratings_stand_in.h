/*
 * Backs the rating rules with an in-memory module and a leaderboard service whose answers a test
 * sets beforehand. RatingsStandIn is plain stored state: a test fills its fields, the rules read
 * them through the facts interface, and what the rules set can be checked in the same fields.
 * RecordingLeaderboards hands out Instance and Board objects that hold only a reference to it, so
 * the three share one call log and one set of canned answers. Methods that answer do so through
 * Answer or Done, which look at `failing` at that moment, while calls outside the supported set
 * end in Unused.
 */
#pragma once

// A small "Ratings" module for the rating rules' tests (the real module sits above the
// configuration model) and a recording leaderboard service that can fail like the real one.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/ratings_facts.h"
#include "shared/contracts/leaderboards.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::configs::testing {

class RatingsStandIn : public korv::Module<RatingsStandIn>, public IRatingsFacts {
public:
    static constexpr std::string_view kModuleName = "Ratings";

    // Null until a test sets it, and GetRating then answers null. The rules get a borrowed
    // pointer, so replacing this while a rule still holds the old rating can leave that pointer
    // dangling.
    std::shared_ptr<Rating> current;
    std::int32_t points = 0;
    // Unset and an empty string are different values here: the setter stores whichever it is
    // given, without turning one into the other.
    std::optional<std::string> board;
    std::int32_t registeredTier = 0;
    // The period has getters but no setter among the overrides, so a test assigns both ends
    // directly; nothing checks that the start comes before the end.
    korv::Timestamp periodStart;
    korv::Timestamp periodEnd;

    const Rating* GetRating() const override { return current.get(); }
    std::int32_t GetScore() const override { return points; }
    void SetScore(std::int32_t value) override { points = value; }
    std::optional<std::string> GetLeaderboardId() const override { return board; }
    void SetLeaderboardId(std::optional<std::string> value) override { board = std::move(value); }
    std::int32_t GetTier() const override { return registeredTier; }
    void SetTier(std::int32_t value) override { registeredTier = value; }
    korv::Timestamp GetStartTime() const override { return periodStart; }
    korv::Timestamp GetEndTime() const override { return periodEnd; }

    // The base and member lists are empty, so reflection over this class finds no fields: a field
    // added above is not described unless it is also listed here.
    BOOST_DESCRIBE_CLASS(RatingsStandIn, (), (), (), ())
};

// The leaderboard service as the rules call it: records every call in order ("leaderboard <id>",
// "score <n>", "instance <id>", "register tier <t> score <n> strategy <s> payload <bytes>",
// "rank <player>", "ranks", "data <player> <bytes>", "create <id>") and answers completed tasks;
// `failing` makes every call fail with the service's leaderboard error. A leaderboard answers
// `ranks` and, for a player's rank, `rank`; an instance answers `properties` when set, else
// properties holding `instanceStart`.
class RecordingLeaderboards final : public quarnel::tle::ITLEScheduler {
public:
    using Task = korv::Task<void>;
    // Inside this class `Task` names the void task and is no longer a template, so tasks that
    // carry a value need this second alias.
    template <class T>
    using Result = korv::Task<T>;

    // A call is logged before `failing` is looked at, so a failed call still leaves its entry.
    // Reading the properties of a board or an instance adds none, and neither do the calls that
    // end in Unused.
    std::vector<std::string> calls;
    // The player ids of the registrations, in order.
    std::vector<std::string> registeredPlayers;
    // Read anew for every answer, so a test can switch it between two calls, for example to let a
    // registration succeed and the score after it fail. Id and IsValid do not depend on it.
    bool failing = false;
    // The id the registration answers and the instance's start time.
    std::string placedId = "group-1";
    // Used only while `properties` is null; once that is set, its own StartTime is what the rules
    // see.
    quarnel::DateTime instanceStart{};
    std::vector<quarnel::tle::TLEPlayerRank> ranks;
    // Left null, a player's rank is answered by a completed task holding a null pointer, which is
    // a different outcome from a failed call.
    std::shared_ptr<quarnel::tle::TLEPlayerRank> rank;
    std::shared_ptr<quarnel::tle::TLEInstanceProperties> properties;
    // The properties of every instance created or updated, in order.
    std::vector<quarnel::tle::TLEInstanceProperties> created;

    // Keeps no id of its own: asking the service for "x" logs "leaderboard x", yet the board's Id
    // is `placedId`. The reference means that the service has to outlive the boards it hands out.
    class Board final : public quarnel::tle::ITLELeaderboard {
    public:
        explicit Board(RecordingLeaderboards& owner) : owner_(owner) {}
        std::optional<std::string> Id() const override { return owner_.placedId; }
        bool IsValid(quarnel::DateTime) const override { return true; }
        // Answers the same id as Id(), read at the time of the call, so changing `placedId` also
        // affects boards already handed out.
        Result<std::shared_ptr<quarnel::tle::TLELeaderboardProperties>> GetLeaderboardProperties() override {
            auto properties = std::make_shared<quarnel::tle::TLELeaderboardProperties>();
            properties->Id = owner_.placedId;
            return owner_.Answer(std::move(properties));
        }
        Result<std::int64_t> AddPlayerScore(quarnel::tle::TLEPlayerScore, korv::CancellationToken) override { return Unused<std::int64_t>(); }
        Result<std::int64_t> AddPlayerScore(quarnel::tle::PlayerScoreRequest, korv::CancellationToken) override { return Unused<std::int64_t>(); }
        Task SetPlayerScore(quarnel::tle::TLEPlayerScore, korv::CancellationToken) override { return Unused<void>(); }
        // The one score-writing overload that is recorded; the others fail as unused. The request
        // must carry a PlayerScore, which is dereferenced here: a score of 25 logs "score 25".
        Task SetPlayerScore(quarnel::tle::PlayerScoreRequest request, korv::CancellationToken) override {
            owner_.calls.push_back("score " + std::to_string(request.PlayerScore->Score));
            return owner_.Done();
        }
        Task SetPlayerData(std::optional<std::string>, std::optional<std::string>, korv::CancellationToken) override { return Unused<void>(); }
        Result<std::vector<quarnel::tle::TLEPlayerRank>> GetRanks(korv::CancellationToken) override {
            owner_.calls.push_back("ranks");
            return owner_.Answer(owner_.ranks);
        }
        // An unset player is logged as an empty name, which leaves "rank " with its trailing
        // space.
        Result<std::shared_ptr<quarnel::tle::TLEPlayerRank>> GetPlayerRank(std::optional<std::string> player, korv::CancellationToken) override {
            owner_.calls.push_back("rank " + player.value_or(""));
            return owner_.Answer(owner_.rank);
        }
        // Each byte becomes one character, so a text payload can be compared as text: player "p1"
        // with the bytes of "abc" logs "data p1 abc".
        Task SetPlayerData(std::optional<std::string> player, quarnel::tle::Bytes data, korv::CancellationToken) override {
            owner_.calls.push_back("data " + player.value_or("") + " " + std::string(data.begin(), data.end()));
            return owner_.Done();
        }

    private:
        RecordingLeaderboards& owner_;
    };

    // Like Board, it only refers back to the service. Its Id is unset whatever id was asked for,
    // so the requested id can be checked only in the call log.
    class Instance final : public quarnel::tle::ITLEInstance {
    public:
        explicit Instance(RecordingLeaderboards& owner) : owner_(owner) {}
        std::optional<std::string> Id() const override { return std::nullopt; }
        bool IsValid(quarnel::DateTime) const override { return true; }
        Result<std::shared_ptr<quarnel::tle::ITLELeaderboard>> RegisterPlayer(std::uint32_t, quarnel::tle::TLEPlayerScore,
                                                                             std::optional<std::string>, korv::CancellationToken) override {
            return Unused<std::shared_ptr<quarnel::tle::ITLELeaderboard>>();
        }
        Result<std::shared_ptr<quarnel::tle::ITLELeaderboard>> RegisterPlayer(quarnel::tle::PlayerRegistrationRequest request,
                                                                             korv::CancellationToken) override {
            // With no payload both ends are value-initialized iterators, which compare equal and
            // give an empty string. The iterator type is spelled out so that both branches of each
            // conditional agree.
            std::string payload(request.BinaryPayload ? request.BinaryPayload->begin() : std::vector<std::uint8_t>::const_iterator(),
                                request.BinaryPayload ? request.BinaryPayload->end() : std::vector<std::uint8_t>::const_iterator());
            // Players are kept in their own list because the log line below does not name them;
            // both lists grow even when the registration then fails.
            owner_.registeredPlayers.push_back(request.PlayerScore->PlayerId.value_or(""));
            // The strategy is logged as its enumerator's number: tier 2, score 50, strategy value
            // 1 and payload "x" give "register tier 2 score 50 strategy 1 payload x".
            owner_.calls.push_back("register tier " + std::to_string(request.Tier) + " score " +
                                   std::to_string(request.PlayerScore->Score) + " strategy " +
                                   std::to_string(static_cast<int>(request.Strategy)) + " payload " + payload);
            // Answer deduces the task's type from its argument, so the pointer is cast to the
            // interface first; a pointer to Board would yield a task of the wrong type.
            return owner_.Answer(std::static_pointer_cast<quarnel::tle::ITLELeaderboard>(std::make_shared<Board>(owner_)));
        }
        Result<std::shared_ptr<quarnel::tle::TLEInstanceProperties>> GetProperties(korv::CancellationToken) override {
            // Hands out a fresh copy, so a caller that changes the answer does not alter what the
            // next call gets.
            auto answer = owner_.properties ? std::make_shared<quarnel::tle::TLEInstanceProperties>(*owner_.properties)
                                            : std::make_shared<quarnel::tle::TLEInstanceProperties>();
            if (!owner_.properties) answer->StartTime = owner_.instanceStart;
            return owner_.Answer(std::move(answer));
        }
        Result<std::shared_ptr<quarnel::tle::ITLELeaderboard>> GetTLELeaderboard(std::optional<std::string>, korv::CancellationToken) override {
            return Unused<std::shared_ptr<quarnel::tle::ITLELeaderboard>>();
        }
        Result<std::vector<std::shared_ptr<quarnel::tle::ITLELeaderboard>>> GetTLELeaderboardList(std::int32_t, std::int32_t,
                                                                                                 korv::CancellationToken) override {
            return Unused<std::vector<std::shared_ptr<quarnel::tle::ITLELeaderboard>>>();
        }

    private:
        RecordingLeaderboards& owner_;
    };

    Result<std::shared_ptr<quarnel::tle::ITLEInstance>> CreateTLE(quarnel::tle::TLEInstanceProperties, korv::CancellationToken) override {
        return Unused<std::shared_ptr<quarnel::tle::ITLEInstance>>();
    }
    Result<bool> UpdateTLE(quarnel::tle::TLEInstanceProperties, korv::CancellationToken) override { return Unused<bool>(); }
    Task DeleteTLE(std::optional<std::string>, korv::CancellationToken) override { return Unused<void>(); }
    Result<std::vector<std::shared_ptr<quarnel::tle::ITLEInstance>>> GetTLEInstanceList(quarnel::DateTime,
                                                                                       korv::CancellationToken) override {
        return Unused<std::vector<std::shared_ptr<quarnel::tle::ITLEInstance>>>();
    }
    // Any id is found, even an unset one, which logs "instance " and nothing after it. The ways to
    // make the lookup go wrong are `failing` and the absence of a call.
    Result<std::shared_ptr<quarnel::tle::ITLEInstance>> GetTLEInstance(std::optional<std::string> id, korv::CancellationToken) override {
        calls.push_back("instance " + id.value_or(""));
        return Answer(std::static_pointer_cast<quarnel::tle::ITLEInstance>(std::make_shared<Instance>(*this)));
    }
    Result<std::shared_ptr<quarnel::tle::ITLELeaderboard>> GetTLELeaderboard(std::optional<std::string> id, korv::CancellationToken) override {
        calls.push_back("leaderboard " + id.value_or(""));
        return Answer(std::static_pointer_cast<quarnel::tle::ITLELeaderboard>(std::make_shared<Board>(*this)));
    }
    Result<std::vector<std::shared_ptr<quarnel::tle::ITLELeaderboard>>> GetPlayerLeaderboards(std::optional<std::string>, std::int32_t,
                                                                                             std::int32_t, korv::CancellationToken) override {
        return Unused<std::vector<std::shared_ptr<quarnel::tle::ITLELeaderboard>>>();
    }
    Result<std::shared_ptr<quarnel::tle::ITLEInstance>> CreateOrUpdateTLE(quarnel::tle::TLEInstanceProperties wanted,
                                                                         korv::CancellationToken) override {
        // The id is read for the log before `wanted` is moved into `created`; in the opposite
        // order the entry would come from a moved-from object.
        calls.push_back("create " + wanted.Id.value_or(""));
        created.push_back(std::move(wanted));
        return Answer(std::static_pointer_cast<quarnel::tle::ITLEInstance>(std::make_shared<Instance>(*this)));
    }

private:
    // A failure is returned inside the task instead of being thrown from the call, so the rules
    // meet it where they take the task's result.
    template <class T>
    Result<T> Answer(T value) {
        if (failing) return Result<T>::FromException(std::make_exception_ptr(Error()));
        return Result<T>::FromResult(std::move(value));
    }
    Task Done() { return failing ? Task::FromException(std::make_exception_ptr(Error())) : Task::Completed(); }
    // The ids in the error are fixed and do not follow `placedId` or the player of the call.
    static quarnel::tle::TLELeaderboardException Error() {
        return quarnel::tle::TLELeaderboardException(std::string("group-1"), std::string("player"), "service down");
    }
    // Ignores `failing` and carries a std::logic_error, so a handler written for the leaderboard
    // exception does not catch it and an unexpected call is not taken for a service outage. It is
    // static so that Board and Instance can use it without their owner, and it spells korv::Task
    // in full because `Task` is an alias here.
    template <class T>
    static korv::Task<T> Unused() {
        return korv::Task<T>::FromException(std::make_exception_ptr(std::logic_error("not used by the rating rules")));
    }
};

}  // namespace tamrows::configs::testing

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::testing::RatingsStandIn)
