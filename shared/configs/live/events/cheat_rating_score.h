#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/cheat.h"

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

// Declares the request nested in the Cheat module, only when the build allows cheats.
void RegisterRatingCheats(korv::TypeRegistrar& registrar);

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::CheatRatingScore> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
