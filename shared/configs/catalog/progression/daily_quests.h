#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/lstring.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/icon.h"
#include "shared/profile/special_reward.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

class DailyQuestProgress;
class GeneratedQuestProgressBase;

// The base of every daily-quest exercise kind (daily_quest_exercises.h): how a quest's target is
// generated, how the quest is shown, and how a quest's target count scales with the player's
// level. The draws of a generation are made inside the generating request, on the profile's
// thread.
class DailyQuestExerciseData : public GameItemComponent {
public:
    // Keyed by player level, ascending: the factor on target counts from that level on.
    std::vector<Dependency<float>> countMultiplier;

    // The name the admin tools and statistics show: the component's display name.
    virtual std::string GetAdminName() const { return displayName(); }
    // Fills the quest's target from `baseCount`; by default the count formula alone
    // (GenerateBase). Kinds that pick a target draw it first.
    virtual void GenerateExercise(GeneratedQuestProgressBase& quest, IntRange baseCount) const;
    // The kind's generation with the fixed range count..count (the season pass's fixed counts).
    void GenerateExercise(GeneratedQuestProgressBase& quest, std::int32_t count) const {
        GenerateExercise(quest, IntRange{count, count});
    }
    // The quest's icon; every kind gives its own (none here: the base is never loaded by itself,
    // yet stays constructible, since stored records hold exercises by reference).
    virtual std::shared_ptr<Icon> GetIcon(const GeneratedQuestProgressBase& progress) const;
    // The quest's localized task text; every kind gives its own (none here).
    virtual korv::localization::LStringPtr GetText(const GeneratedQuestProgressBase& progress) const;
    // The text in the season-pass list; every kind gives its own (none here).
    virtual korv::localization::LStringPtr GetSeasonPassText(const GeneratedQuestProgressBase& progress) const;

    // The target count, one draw t = RNG.NextFloat() from the profile generator: (min + (max -
    // min) * clamp(t, 0, 1)) * the countMultiplier in force at the player's level (1 when none),
    // in single precision, rounded half to even; max is that when above 1, else 1.
    void GenerateBase(GeneratedQuestProgressBase& quest, IntRange baseCount) const;
    // The same after storing the item (or the component's owner and file id) as the target.
    void GenerateBase(GeneratedQuestProgressBase& quest, const GameItem* item, IntRange baseCount) const;
    void GenerateBase(GeneratedQuestProgressBase& quest, const GameItemComponent* item, IntRange baseCount) const;

    // The count formula for a drawn t and a multiplier (the part of GenerateBase after its draw).
    static std::int32_t TargetCount(IntRange baseCount, float t, float multiplier) noexcept;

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

    // The day's quests at the player's level into `active` (emptied first) and `queued`: the
    // fitting fixed quests into active, the fitting mandatory ones into queued, up to
    // totalQuestCount minus those of the fitting random ones (a partial shuffle of the request
    // generator picks them) into queued; queued is shuffled, then its last quests move to active
    // until active holds activeCount. Draws per quest in generation order (the kind's, the
    // count's, then the two rewards'), then the shuffles.
    void Generate(std::vector<DailyQuestProgress>& active, std::vector<DailyQuestProgress>& queued,
                  std::int32_t activeCount) const;
    // One quest of the template appended to `list`: the exercise's generation, one reward drawn
    // from each variant list (the request generator; none for an empty list), the rewards [first,
    // second] or [first] when the second does not exist, then exercise and points.
    static void GenerateSingleQuest(const DailyQuestGeneration& quest, std::vector<DailyQuestProgress>& list);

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

    // The generator of the sprint day: elements at day modulo sprintDays (day itself for 0, 0 for
    // -1), clamped into the elements; null without elements.
    const DailyQuestGenerator* GeneratorOfDay(std::int32_t day) const;
    // The chosen generator's Generate; nothing without a generator.
    void Generate(std::vector<DailyQuestProgress>& active, std::vector<DailyQuestProgress>& queued, std::int32_t day,
                  std::int32_t activeCount) const;

    BOOST_DESCRIBE_CLASS(DailyQuestsSprint, (GameItemContainer<DailyQuestGenerator>), (sprintDays, sprintSteps), (), ())
};

// The daily quests: the sprints by payment segment and the exercise definitions (elements).
// As a special reward a stack of it is an amount of sprint points, shown but never applied (the
// module adds the points itself).
class DailyQuestsData : public GameItemContainer<DailyQuestExerciseData>, public ISpecialReward, public IHasPrerequisites {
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

    // The onboarding step DailyQuests.
    Requirement requirement() const override;
    // sprintsBySegmentation at the player's payments group, clamped; null for an empty list.
    std::shared_ptr<DailyQuestsSprint> GetSprint() const;

    // Special reward: accepts (true) and applies nothing.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // Sprint points cannot be spent: InvalidOperationException.
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The module's sprint points; 0 without the module.
    std::int32_t resourceCount() const override;
    std::shared_ptr<Icon> resourceIcon() const override { return sprintPointIcon; }
    korv::localization::Lkey<> resourceName() const override { return sprintPointName; }
    korv::localization::Lkey<> resourceDescription() const override { return sprintPointDescription; }
    SpecialRewardType type() const override { return SpecialRewardType::Special; }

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

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestExerciseData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestGeneration)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestGenerator)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestsData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestsQuest)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestsQuestVariant)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DailyQuestsSprint)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::DailyQuestExerciseData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::DailyQuestGenerator>)
