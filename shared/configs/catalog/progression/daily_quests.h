#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/icon.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

// The base of every daily-quest exercise kind (daily_quest_exercises.h): how a quest's target
// count scales with the player's level.
class DailyQuestExerciseData : public GameItemComponent {
public:
    // Keyed by player level, ascending: the factor on target counts from that level on.
    std::vector<Dependency<float>> countMultiplier;
    BOOST_DESCRIBE_CLASS(DailyQuestExerciseData, (GameItemComponent), (countMultiplier), (), ())
};

// One quest template of a day generator.
struct DailyQuestGeneration {
    // A component of DailyQuestsData.
    std::shared_ptr<DailyQuestExerciseData> exercise;
    // The target count range before multipliers.
    IntRange baseCount;
    // Sprint points for completing it.
    std::int32_t points = 0;
    // Player levels; a max of 0 means no upper bound.
    IntRange levelRange;
    // One of each is drawn as the quest's rewards.
    std::vector<ItemStack> firstRewardVariants;
    std::vector<ItemStack> secondRewardVariants;

    BOOST_DESCRIBE_CLASS(DailyQuestGeneration, (),
                         (exercise, baseCount, points, levelRange, firstRewardVariants, secondRewardVariants), (), ())
};

// One day's quest set: fixed, mandatory and random templates.
class DailyQuestGenerator : public GameItemComponent {
public:
    std::vector<DailyQuestGeneration> fixedQuests;
    std::vector<DailyQuestGeneration> mandatoryQuests;
    std::vector<DailyQuestGeneration> randomQuests;
    // The number of quests generated for the day.
    std::int32_t totalQuestCount = 8;

    BOOST_DESCRIBE_CLASS(DailyQuestGenerator, (GameItemComponent), (fixedQuests, mandatoryQuests, randomQuests, totalQuestCount),
                         (), ())
};

// A multi-day sprint: its day generators (elements, in order) and its step rewards.
class DailyQuestsSprint : public GameItemContainer<DailyQuestGenerator> {
public:
    // The sprint length in days and the generator cycle (0: the day number indexes the generators,
    // clamped; -1: always the first).
    std::int32_t sprintDays = 7;
    // The sprint rewards by accumulated sprint points, ascending by score.
    std::vector<GameEventScoreAward> sprintSteps;

    BOOST_DESCRIBE_CLASS(DailyQuestsSprint, (GameItemContainer<DailyQuestGenerator>), (sprintDays, sprintSteps), (), ())
};

// The daily quests: the sprints by payment segment and the exercise definitions (elements).
class DailyQuestsData : public GameItemContainer<DailyQuestExerciseData> {
public:
    // The origin of the sprint calendar.
    korv::Timestamp startTime;
    // Indexed by the player's payments group, clamped.
    std::vector<std::shared_ptr<DailyQuestsSprint>> sprintsBySegmentation;
    // The number of quests active at once.
    std::int32_t showCount = 4;
    // How sprint points appear as a reward.
    std::shared_ptr<Icon> sprintPointIcon;
    korv::localization::Lkey<> sprintPointName;
    korv::localization::Lkey<> sprintPointDescription;
    // Paid instead of sprint points once the sprint's last step score is reached.
    ItemStack pointsExchange;

    // The daily-quest config of the loaded configuration (the last one loaded); null when it has
    // none. Read after initialisation.
    static std::shared_ptr<DailyQuestsData> Instance();

    BOOST_DESCRIBE_CLASS(DailyQuestsData, (GameItemContainer<DailyQuestExerciseData>),
                         (startTime, sprintsBySegmentation, showCount, sprintPointIcon, sprintPointName, sprintPointDescription,
                          pointsExchange),
                         (), ())
};

// A variant of a quest of the older quest table (no config holds one).
struct DailyQuestsQuestVariant {
    std::int32_t points = 0;
    IntRange baseCount;
    std::shared_ptr<DailyQuestExerciseData> exercise;
    std::vector<ItemStack> rewards;
    BOOST_DESCRIBE_CLASS(DailyQuestsQuestVariant, (), (points, baseCount, exercise, rewards), (), ())
};

// A quest of the older quest table (no config holds one).
struct DailyQuestsQuest {
    std::int32_t minLevel = 0;
    std::int32_t maxLevel = 0;
    std::vector<DailyQuestsQuestVariant> variants;
    bool required = false;
    BOOST_DESCRIBE_CLASS(DailyQuestsQuest, (), (minLevel, maxLevel, variants, required), (), ())
};

}  // namespace tamrows::configs
