#pragma once

// The season-pass module's records that the pass, ticket and advantage rules read and change, in
// their least form. The "SeasonPass" module keeps them (its facts are ISeasonPassFacts,
// season_pass.h). The profile's thread, inside requests.

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/framework/core/profile_day.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/bit_array.h"
#include "shared/profile/collection.h"

namespace tamrows::configs {

class SeasonPassData;

// The player's progress on one pass of the running season. Bit i of a reward line is set once
// the reward of step i of that line was taken; a bit beyond a set's size reads as not taken.
class SeasonPassProgress : public ICollectionKey<std::shared_ptr<SeasonPassData>> {
public:
    // The pass of the record, handed in by the module's collection (run time).
    const SeasonPassData* key = nullptr;
    std::int32_t points = 0;
    // Bit i: the step's free (paid) reward was taken.
    BitArray freeRewardsTaken;
    BitArray paidRewardsTaken;
    // The ticket was bought.
    bool isPaidActive = false;

    // A fresh record of the pass: no points, a free bit set sized for (steps - 1) bits and a paid
    // one for (steps) bits.
    static SeasonPassProgress Create(const SeasonPassData& pass);

    void SetKey(const SeasonPassData* pass) noexcept { key = pass; }
    // The collection's key hand-over: the record keeps its pass.
    void SetKey(const std::shared_ptr<SeasonPassData>& pass, bool& valid) override {
        key = pass.get();
        valid = true;
    }
    // points reached the pass's total.
    bool IsComplete() const;
    // Over steps 0 to the step reached: the free rewards not taken (the pass's last step not
    // counted), plus with the ticket the paid rewards not taken.
    std::int32_t UnclaimedCount() const;
    // No step has an untaken non-empty free or paid reward (the paid line counts with or without
    // the ticket).
    bool AllRewardsTaken() const;
    // The step is reached and its reward on that line not taken; the paid line needs the ticket.
    bool CanClaimReward(std::int32_t index, bool paid) const;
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
