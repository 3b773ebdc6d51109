#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/configs/live/events/ratings.h"
#include "shared/contracts/leaderboards.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/server_post_operation.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"

namespace tamrows::modules {

// What the server side of the shared logic does with the leaderboard service: create or update
// every leaderboard instance the configs call for when a server starts, and refresh the player's
// record in the running event leaderboards after a profile change. Stateless.
class LeaderboardUtilities {
public:
    // The readable name of a leaderboard instance, stored as the instance's binary payload.
    class LeaderboardBinaryInfo {
    public:
        std::optional<std::string> name;

        BOOST_DESCRIBE_CLASS(LeaderboardBinaryInfo, (), (name), (), ())
    };

    // The group size of an instance: the config's soft limit, at most the hard limit of 100.
    static std::uint32_t BasketSize(const configs::RatingsConfig& config);

    // Server start-up: the leaderboard scheduler of the locator, then every instance of the
    // calendar ratings, the event ratings, the standard event ratings and the game events'
    // calendar runs (scoring leaderboards and the standard rating's two ids), each created or
    // updated in turn. A failure reading an instance ends the run with that error.
    static korv::Task<void> CreateLeaderboards(std::shared_ptr<korv::IServiceProvider> serviceLocator);
    // Nothing without config, with a blank id or a null start. Otherwise reads the instance's
    // properties and leaves an instance alone that already has the start, duration and basket
    // size, or that a newer shared logic wrote (SLVersion above this build's number); else creates
    // or updates it with this build's number and the name as payload. A failing creation is logged
    // and swallowed; a failing read fails the task.
    static korv::Task<void> CreateLeaderboard(quarnel::tle::ITLEScheduler& scheduler, const configs::RatingsConfig* config,
                                              std::string id, korv::Timestamp startDate, korv::Duration duration, std::string name);
    // Queues the refresh of the player's record in the running event leaderboards after the
    // current request saved the profile; once per request, nothing outside a profile-changing
    // request.
    static void UpdateUserInfoInLeaderboards();
};

// The refresh of the current player's record in the leaderboards of every game event that is not
// completed and of each of its scoring components with a leaderboard id. One shared instance, so
// a request runs it once however often it is queued. Server, after the profile was saved.
class UpdateCurrentPlayerInfoInLeaderboardsOperation final : public korv::IServerPostOperation {
public:
    static const std::shared_ptr<UpdateCurrentPlayerInfoInLeaderboardsOperation>& Instance();
    korv::Task<void> ServerPostOperation() override;
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::LeaderboardUtilities::LeaderboardBinaryInfo)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::LeaderboardUtilities::LeaderboardBinaryInfo)
