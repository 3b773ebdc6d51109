#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_field_values.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/daily_quests.h"
#include "shared/configs/catalog/progression/season_pass_advantages.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/economy/binary_search.h"

namespace tamrows {
class AudioClip;
}

namespace tamrows::configs {

// A season-pass ticket: skips premiumSteps steps when bought (premium when above 0) and awards
// bonusItems with the ticket.
class SeasonPassPurchaseData : public PurchaseData {
public:
    std::int32_t premiumSteps = 0;
    std::vector<ItemStack> bonusItems;

    // premiumSteps > 0.
    bool isPremium() const noexcept { return premiumSteps > 0; }

    BOOST_DESCRIBE_CLASS(SeasonPassPurchaseData, (PurchaseData), (premiumSteps, bonusItems), (), ())
};

// One season-pass track: its steps (free and paid rewards and advantages) and its exercises. A
// special stack of a pass is an amount of its points.
class SeasonPassData : public GameItem {
public:
    // One step; reached at the running sum of points through it.
    struct SeasonPassStep {
        // The points needed from the previous step to this one.
        std::int32_t points = 0;
        std::vector<ItemStack> freeReward;
        std::vector<ItemStack> paidReward;
        std::shared_ptr<BattlePassAdvantage> freeAdvantage;
        std::shared_ptr<BattlePassAdvantage> paidAdvantage;
        std::shared_ptr<Icon> freeIcon;
        std::shared_ptr<Icon> paidIcon;
        BOOST_DESCRIBE_CLASS(SeasonPassStep, (),
                             (points, freeReward, paidReward, freeAdvantage, paidAdvantage, freeIcon, paidIcon), (), ())
    };
    // One repeatable exercise of the pass, with its count and points by player level.
    struct SeasonPassExerciseData {
        // Persisted; no shared rule reads it.
        std::int32_t minLevel = 0;
        // One of the components of SeasonPassExercisesData.
        std::shared_ptr<DailyQuestExerciseData> exercise;
        std::vector<Dependency<std::int32_t>> count;
        std::vector<Dependency<std::int32_t>> points;
        BOOST_DESCRIBE_CLASS(SeasonPassExerciseData, (), (minLevel, exercise, count, points), (), ())
    };

    std::shared_ptr<Icon> pointIcon;
    std::shared_ptr<Icon> ticketIcon;
    // The track in order.
    std::vector<SeasonPassStep> steps;
    std::vector<SeasonPassExerciseData> exercises;
    // Played on buying the ticket.
    AssetReference<AudioClip> buySound;

    BOOST_DESCRIBE_CLASS(SeasonPassData, (GameItem), (pointIcon, ticketIcon, steps, exercises, buySound), (), ())
};

// The calendar of seasons (one loaded).
class SeasonPassCalendar : public GameItemSingleton<SeasonPassCalendar> {
public:
    // One season, identified by its two dates.
    struct SeasonPassStartup {
        // The regular or the extra (whale) pass of a season, with its tickets and screens.
        struct SeasonPassStartData {
            std::shared_ptr<Icon> icon;
            std::shared_ptr<Icon> mainPrizeIcon;
            std::shared_ptr<SeasonPassData> seasonPass;
            std::shared_ptr<SeasonPassPurchaseData> seasonPassPurchase;
            std::shared_ptr<SeasonPassPurchaseData> seasonPassPremiumPurchase;
            AssetReferenceScene skin;
            AssetReferenceScene purchaseSkin;
            BOOST_DESCRIBE_CLASS(SeasonPassStartData, (),
                                 (icon, mainPrizeIcon, seasonPass, seasonPassPurchase, seasonPassPremiumPurchase, skin,
                                  purchaseSkin),
                                 (), ())
        };

        korv::Timestamp startDate;
        korv::Timestamp endDate;
        SeasonPassStartData regularStartData;
        SeasonPassStartData whaleStartData;
        // The screen shown when the season is completed.
        AssetReferenceScene completeSkin;
        // The least time that must remain before endDate for the extra pass to start.
        korv::Duration extraSeasonPassStartMinDuration = korv::Duration::Days(2);

        BOOST_DESCRIBE_CLASS(SeasonPassStartup, (),
                             (startDate, endDate, regularStartData, whaleStartData, completeSkin, extraSeasonPassStartMinDuration),
                             (), ())
    };

    std::vector<SeasonPassStartup> startups;

    BOOST_DESCRIBE_CLASS(SeasonPassCalendar, (GameItemSingleton<SeasonPassCalendar>), (startups), (), ())
};

// The exercise definitions that season-pass exercise progress is keyed by.
class SeasonPassExercisesData : public GameItemContainer<DailyQuestExerciseData> {
public:
    // The one of the loaded configuration (the last one loaded); null when it has none. Read after
    // initialisation.
    static std::shared_ptr<SeasonPassExercisesData> Instance();

    BOOST_DESCRIBE_CLASS(SeasonPassExercisesData, (GameItemContainer<DailyQuestExerciseData>), (), (), ())
};

}  // namespace tamrows::configs
