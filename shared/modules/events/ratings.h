#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/configs/live/events/ratings_facts.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/modules/events/game_events.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// The answer to finishing a rating: the awards, the final place and the placement awards.
class RatingCompletionResponse : public Inventory::RewardsResponse {
public:
    std::int32_t ratingPlace = 0;
    std::vector<configs::ItemStack> ratingAwards = configs::ItemStack::EmptyArray;

    BOOST_DESCRIBE_CLASS(RatingCompletionResponse, (Inventory::RewardsResponse), (ratingPlace, ratingAwards), (), ())
};

// One leaderboard instance a rating needs: its id, the start of its period and the rating.
struct RatingLeaderboardInstance {
    std::string id;
    korv::Timestamp start;
    std::shared_ptr<configs::Rating> rating;
};

// The player's rating: the competition the player takes part in, the points of its current period,
// the leaderboard the player was placed in (id and tier at registration) and the last confirmed
// place. StartRating binds a rating and its period, the ratings configuration counts the points
// and registers the player (IRatingsFacts), FinishRating pays the placement and clears. A profile
// module: changed inside requests on the profile's thread; the leaderboard requests answer only on
// the server.
class Ratings : public korv::Module<Ratings>, public configs::IRatingsFacts {
public:
    using LeaderboardResponse = configs::LeaderboardResponse;

    std::shared_ptr<configs::Rating> rating;
    std::int32_t score = 0;
    // 1-based; 0 for none.
    std::int32_t lastPlace = 0;
    // The leaderboard tier at registration.
    std::int32_t tier = 0;
    std::optional<std::string> leaderboardId;
    korv::Timestamp startTime;
    korv::Timestamp endTime;

    // configs::IRatingsFacts.
    const configs::Rating* GetRating() const override { return rating.get(); }
    std::int32_t GetScore() const override { return score; }
    void SetScore(std::int32_t value) override { score = value; }
    std::optional<std::string> GetLeaderboardId() const override { return leaderboardId; }
    void SetLeaderboardId(std::optional<std::string> value) override { leaderboardId = std::move(value); }
    std::int32_t GetTier() const override { return tier; }
    void SetTier(std::int32_t value) override { tier = value; }
    korv::Timestamp GetStartTime() const override { return startTime; }
    korv::Timestamp GetEndTime() const override { return endTime; }

    // The current profile's module holds a leaderboard id that is neither null nor empty.
    static bool HasLeaderboard();
    // The player's place on the stored leaderboard (rank + 1), stored as lastPlace with
    // `updateLastPlace`; 0 without a leaderboard; lastPlace when the service answers for another
    // player or none, or fails with its leaderboard error. Other failures fail the task. Server.
    korv::Task<std::int32_t> GetConfirmedLeaderboardPlace(bool updateLastPlace);
    // Nothing (and null) for place 0 or without config; else the tier's award for the place,
    // awarded with a GameEventLeaderboard transaction, or null when no bracket starts low enough.
    virtual std::optional<std::vector<configs::ItemStack>> AwardForLeaderboardPlacements(std::int32_t tier, std::int32_t place,
                                                                                         const configs::RatingsConfig* config);

    // The leaderboards the ratings of kind T need now: for each such rating of the ratings config,
    // in order, every period from its StartDate by its Duration before its EndDate whose end has not
    // passed (one period from start to end when the duration is zero), each as the cheater id, then
    // the normal one.
    template <class T>
    static std::vector<RatingLeaderboardInstance> GetAllLeaderboardsInstances() {
        std::vector<RatingLeaderboardInstance> instances;
        const configs::RatingsGlobalConfig* ratings = configs::RatingsGlobalConfig::Instance();
        if (!ratings) return instances;
        for (const auto& element : ratings->elements) {
            auto typed = std::dynamic_pointer_cast<T>(element);
            if (typed) AppendInstances(element, instances);
        }
        return instances;
    }

    // Requests ------------------------------------------------------------------------------------
    // Binds the rating and its current period within the window, which must be the rating's own.
    class StartRating : public Request<> {
    public:
        std::shared_ptr<configs::Rating> rating;
        korv::Timestamp startTime;
        korv::Timestamp endTime;
        void Process(Ratings& module) override;
        BOOST_DESCRIBE_CLASS(StartRating, (Request<>), (rating, startTime, endTime), (), ())
    };
    // After the period's end: confirms the place, moves the leaderboard tier, pays and clears.
    class FinishRating : public AsyncRequest<RatingCompletionResponse> {
    public:
        korv::Task<void> Process(Ratings& module, RatingCompletionResponse& response) override;
        BOOST_DESCRIBE_CLASS(FinishRating, (AsyncRequest<RatingCompletionResponse>), (), (), ())
    };
    class GetLeaderboardPlace : public AsyncRequest<LeaderboardPlaceResponse> {
    public:
        korv::Task<void> Process(Ratings& module, LeaderboardPlaceResponse& response) override;
        BOOST_DESCRIBE_CLASS(GetLeaderboardPlace, (AsyncRequest<LeaderboardPlaceResponse>), (), (), ())
    };
    class GetLeaderboards : public AsyncRequest<LeaderboardResponse> {
    public:
        korv::Task<void> Process(Ratings& module, LeaderboardResponse& response) override;
        BOOST_DESCRIBE_CLASS(GetLeaderboards, (AsyncRequest<LeaderboardResponse>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(Ratings, (), (rating, score, lastPlace, tier, leaderboardId, startTime, endTime), (), ())

private:
    static void AppendInstances(const std::shared_ptr<configs::Rating>& rating, std::vector<RatingLeaderboardInstance>& instances);
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Ratings)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::RatingCompletionResponse)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Ratings::StartRating)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Ratings::FinishRating)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Ratings::GetLeaderboardPlace)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Ratings::GetLeaderboards)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::RatingCompletionResponse)
KORV_EXTERN_SERIALIZER(tamrows::modules::Ratings)
KORV_EXTERN_SERIALIZER(tamrows::modules::Ratings::FinishRating)
KORV_EXTERN_SERIALIZER(tamrows::modules::Ratings::GetLeaderboardPlace)
KORV_EXTERN_SERIALIZER(tamrows::modules::Ratings::GetLeaderboards)
KORV_EXTERN_SERIALIZER(tamrows::modules::Ratings::StartRating)
