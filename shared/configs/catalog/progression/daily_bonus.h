#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/requirement.h"

namespace tamrows::configs {

// The daily bonus: reward calendars chosen by the player's recent activity, and milestone rewards
// for the number of daily rewards collected.
class DailyBonusData : public GameItem {
public:
    // The alternatives of one calendar day.
    struct DayReward {
        std::vector<ItemStack> rewards;
        BOOST_DESCRIBE_CLASS(DayReward, (), (rewards), (), ())
    };
    // One calendar; day n (from 0) is entry n.
    struct CalendarReward {
        std::vector<DayReward> dayRewards;
        BOOST_DESCRIBE_CLASS(CalendarReward, (), (dayRewards), (), ())
    };

    // The length in days of the activity window.
    std::int32_t activityPeriod = 14;
    // The account age needed in the starter variant.
    korv::Duration timeAfterInstall = korv::Duration::Days(6);
    // Keyed by active days, ascending: the alternative calendars from that many active days on.
    std::vector<Dependency<std::vector<CalendarReward>>> rewards;
    // The milestone rewards by number of collected daily rewards, ascending by score.
    std::vector<GameEventScoreAward> scores;

    // The daily-bonus config of the loaded configuration (the last one loaded); null when it has
    // none. Read after initialisation.
    static std::shared_ptr<DailyBonusData> Instance();

    // For a player in a group of 1 or more of a starter daily bonus A/B test, the account age
    // timeAfterInstall; otherwise the onboarding step DailyBonus.
    Requirement prerequisite() const;
    // The rewards entry in force for that many active days (the greatest key not above them): its
    // key and alternative calendars; null when every key is above them.
    const Dependency<std::vector<CalendarReward>>* GetCalendars(std::int32_t activeDays) const;

    BOOST_DESCRIBE_CLASS(DailyBonusData, (GameItem), (activityPeriod, timeAfterInstall, rewards, scores), (), ())
};

// One reward stack keyed by the player's active days.
class DailyBonusRewardData : public GameItemComponent {
public:
    // Ascending by key (active days).
    std::vector<Dependency<ItemStack>> items;
    // The editor label.
    std::string rewardName;

    // The stack of the entry in force for the activity (the greatest key not above it); an empty
    // stack when every key is above it.
    ItemStack GetRewardItem(std::int32_t activity) const;
    // The editor label: rewardName, or "daily reward" when it is empty.
    std::string displayName() const { return rewardName.empty() ? std::string("daily reward") : rewardName; }

    BOOST_DESCRIBE_CLASS(DailyBonusRewardData, (GameItemComponent), (items, rewardName), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::Dependency<std::vector<tamrows::configs::DailyBonusData::CalendarReward>>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyBonusData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyBonusData::CalendarReward)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyBonusData::DayReward)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyBonusRewardData)
