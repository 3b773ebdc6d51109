/*
 * Answers lookups over the loaded daily-bonus tables: what unlocks the bonus, which calendars
 * apply and which stack is due. Both table lookups are binary searches, so they rely on ascending
 * keys.
 */
#include "shared/configs/catalog/progression/daily_bonus.h"

#include <span>

#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"

namespace tamrows::configs {

std::shared_ptr<DailyBonusData> DailyBonusData::Instance() { return detail::LastLoaded<DailyBonusData>(); }

Requirement DailyBonusData::prerequisite() const {
    const ABTestActionStarterDailyBonus* starter = nullptr;
    // The test lookup selects by the type of starter; only its success is used here, not the data
    // it finds.
    if (ABTestsData::GetAbTestByType(starter, nullptr)) return Requirement::TimeAfterInstall(timeAfterInstall);
    return Requirement::NpeRequirement(NewPlayerExperienceProgression::DailyBonus);
}

const Dependency<std::vector<DailyBonusData::CalendarReward>>* DailyBonusData::GetCalendars(std::int32_t activeDays) const {
    const std::int32_t index =
        BinarySearch::FindIndex(std::span<const Dependency<std::vector<CalendarReward>>>(rewards), activeDays);
    // The pointer aims into rewards, so it is valid only while this config lives and the vector is
    // unmodified.
    return index < 0 ? nullptr : &rewards[static_cast<std::size_t>(index)];
}

ItemStack DailyBonusRewardData::GetRewardItem(std::int32_t activity) const {
    return BinarySearch::At(std::span<const Dependency<ItemStack>>(items), activity).value;
}

}  // namespace tamrows::configs
