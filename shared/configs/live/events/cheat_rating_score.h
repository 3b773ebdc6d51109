#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/cheat.h"
#include "shared/economy/inventory.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::configs {

// Test accounts: adds `score` to the player's rating score through the ratings config; a
// negative score is ignored. The Cheat module's request "CheatRatingScore".
class CheatRatingScore : public korv::Module<Cheat>::Request<> {
public:
    std::int32_t score = 0;
    void Process(Cheat& cheat) override;
    BOOST_DESCRIBE_CLASS(CheatRatingScore, (korv::Module<Cheat>::Request<>), (score), (), ())
};

class GameEventScoringSystemWithLeaderboards;

// Test accounts: sets the player's score in the event of `evt` to `score`; a negative score is
// ignored. The Cheat module's request "CheatGameEventScore".
class CheatGameEventScore : public korv::Module<Cheat>::Request<> {
public:
    std::shared_ptr<GameEventScoringSystemWithLeaderboards> evt;
    std::int32_t score = 0;
    void Process(Cheat& cheat) override;
    BOOST_DESCRIBE_CLASS(CheatGameEventScore, (korv::Module<Cheat>::Request<>), (evt, score), (), ())
};

// Test accounts: registers a made-up player ("fake-" and a random number) with `score` on the
// current calendar run's leaderboard instance of `leaderboards`, at the player's tier. Awards
// nothing. The Cheat module's request "AddFakeUserToLeaderboards".
class AddFakeUserToLeaderboards : public korv::Module<Cheat>::AsyncRequest<Inventory::RewardsResponse> {
public:
    std::shared_ptr<GameEventScoringSystemWithLeaderboards> leaderboards;
    std::int32_t score = 0;
    korv::Task<void> Process(Cheat& cheat, Inventory::RewardsResponse& response) override;
    BOOST_DESCRIBE_CLASS(AddFakeUserToLeaderboards, (korv::Module<Cheat>::AsyncRequest<Inventory::RewardsResponse>),
                         (leaderboards, score), (), ())
};

// Test accounts: registers a made-up player with `score` on the leaderboard instance of the
// player's current rating period (the cheater variant for a test account), at the player's tier.
// The registration goes on after the request has been answered: the request always succeeds, and
// every failure, the test-account check included, only stops the registration. The Cheat module's
// request "AddFakeUserToRating".
class AddFakeUserToRating : public korv::Module<Cheat>::Request<> {
public:
    std::int32_t score = 0;
    void Process(Cheat& cheat) override;
    BOOST_DESCRIBE_CLASS(AddFakeUserToRating, (korv::Module<Cheat>::Request<>), (score), (), ())
};

// Declares the requests nested in the Cheat module, only when the build allows cheats.
void RegisterRatingCheats(korv::TypeRegistrar& registrar);

}  // namespace tamrows::configs

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::CheatRatingScore)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::CheatGameEventScore)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::AddFakeUserToLeaderboards)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::AddFakeUserToRating)
