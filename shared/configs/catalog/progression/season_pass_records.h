#pragma once

// The season-pass module's records that the pass, ticket and advantage rules read and change, in
// their least form. The "SeasonPass" module keeps them (its facts are ISeasonPassFacts,
// season_pass.h). The profile's thread, inside requests.

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/framework/core/profile_day.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/bit_array.h"

namespace tamrows::configs {

class SeasonPassData;

// The player's progress on one pass of the running season.
class SeasonPassProgress {
public:
    // The pass of the record, handed in by the module's collection (run time).
    const SeasonPassData* key = nullptr;
    std::int32_t points = 0;
    // Bit i: the step's free (paid) reward was taken.
    BitArray freeRewardsTaken;
    BitArray paidRewardsTaken;
    // The ticket was bought.
    bool isPaidActive = false;

    void SetKey(const SeasonPassData* pass) noexcept { key = pass; }
    // With premiumSteps above 0 the points become the running sum through the step premiumSteps
    // past the current one (the pass's total past the last step); then the ticket is active.
    void ActivatePaidTicket(std::int32_t premiumSteps);

    BOOST_DESCRIBE_CLASS(SeasonPassProgress, (), (points, freeRewardsTaken, paidRewardsTaken, isPaidActive), (), ())
};

// The player's record of a taken advantage: when it was taken (moved on by its uses) and the day
// its own rule keeps.
class BattlePassAdvantageProgress {
public:
    korv::Timestamp time;
    korv::ProfileDay day;
    BOOST_DESCRIBE_CLASS(BattlePassAdvantageProgress, (), (time, day), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::SeasonPassProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::BattlePassAdvantageProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
