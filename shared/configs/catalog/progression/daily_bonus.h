#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/economy/binary_search.h"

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

    BOOST_DESCRIBE_CLASS(DailyBonusData, (GameItem), (activityPeriod, timeAfterInstall, rewards, scores), (), ())
};

// One reward stack keyed by the player's active days.
class DailyBonusRewardData : public GameItemComponent {
public:
    // Ascending by key (active days).
    std::vector<Dependency<ItemStack>> items;
    // The editor label.
    std::string rewardName;

    BOOST_DESCRIBE_CLASS(DailyBonusRewardData, (GameItemComponent), (items, rewardName), (), ())
};

}  // namespace tamrows::configs
