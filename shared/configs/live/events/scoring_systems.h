#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/profile/economy/binary_search.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {


// The role of a score in its event.
enum class ScoringSystemType : std::int32_t { Default = 0, MainObjective = 1, GlobalTasks = 2, ExtraTokenOffer = 3 };
BOOST_DESCRIBE_ENUM(ScoringSystemType, Default, MainObjective, GlobalTasks, ExtraTokenOffer)

// How a claim collects the lines of an award ladder.
enum class RewardCollectionMode : std::int32_t {
    CollectAllRewards = 0,
    CollectIndividualStageRewards = 1,
    CollectIndividualTaskRewards = 2,
};
BOOST_DESCRIBE_ENUM(RewardCollectionMode, CollectAllRewards, CollectIndividualStageRewards, CollectIndividualTaskRewards)

// The state of one global quest.
enum class GlobalQuestStatus : std::int32_t { Locked = 0, Active = 1, Completed = 2 };
BOOST_DESCRIBE_ENUM(GlobalQuestStatus, Locked, Active, Completed)

// One line of an award ladder, keyed by its threshold for level-keyed lookups.
class GameEventScoreAward : public IBinarySearchable {
public:
    // The points needed for this line.
    std::int32_t score = 0;
    std::vector<ItemStack> awards;
    std::shared_ptr<Icon> icon;
    // The icon of the line once collected.
    std::shared_ptr<Icon> completeIcon;

    std::int32_t key() const override { return score; }

    BOOST_DESCRIBE_CLASS(GameEventScoreAward, (), (score, awards, icon, completeIcon), (), ())
};

// The component of an event that keeps the player's score in it.
class GameEventScoringSystem : public GameEventComponent {
public:
    std::shared_ptr<Icon> scoreIcon;
    ScoringSystemType systemType = ScoringSystemType::Default;

    BOOST_DESCRIBE_CLASS(GameEventScoringSystem, (GameEventComponent), (scoreIcon, systemType), (), ())
};

// A plain counter without awards.
class GameEventSimpleScoringSystem : public GameEventScoringSystem {
public:
    BOOST_DESCRIBE_CLASS(GameEventSimpleScoringSystem, (GameEventScoringSystem), (), (), ())
};

// A score with a ladder of award lines.
class GameEventTieredScoringSystem : public GameEventScoringSystem {
public:
    // The lines in ascending order of score; null: none.
    std::optional<std::vector<GameEventScoreAward>> scoreAwards;

    BOOST_DESCRIBE_CLASS(GameEventTieredScoringSystem, (GameEventScoringSystem), (scoreAwards), (), ())
};

// Counted tokens; lines are collected one per claim.
class GameEventTokenScoringSystem : public GameEventTieredScoringSystem {
public:
    BOOST_DESCRIBE_CLASS(GameEventTokenScoringSystem, (GameEventTieredScoringSystem), (), (), ())
};

// A score that the event kind supplies.
class GameEventCustomScoringSystem : public GameEventTieredScoringSystem {
public:
    BOOST_DESCRIBE_CLASS(GameEventCustomScoringSystem, (GameEventTieredScoringSystem), (), (), ())
};

class GameEventQuestScoringSystem;

// One global quest of a quest scoring system, built at initialisation: its owner, its position and
// its tasks. Not persisted.
class ExpeditionNodeGlobalQuest;

// A score from completed expedition nodes grouped into global quests.
class GameEventQuestScoringSystem : public GameEventTieredScoringSystem {
public:
    // One task: done when its node is completed.
    class GameEventTask {
    public:
        std::shared_ptr<ExpeditionNode> node;
        std::int32_t points = 0;

        BOOST_DESCRIBE_CLASS(GameEventTask, (), (node, points), (), ())
    };
    // One global quest's tasks.
    class ExtraRewards {
    public:
        std::vector<GameEventTask> tasks;

        BOOST_DESCRIBE_CLASS(ExtraRewards, (), (tasks), (), ())
    };

    std::vector<ExtraRewards> extraPoints;

    // Rebuilds the global quests, one per entry of extraPoints in order, then runs the base
    // initialisation.
    void Init() override;
    // The global quests built by Init.
    const std::vector<std::shared_ptr<ExpeditionNodeGlobalQuest>>& rewardsMap() const noexcept { return rewardsMap_; }

    BOOST_DESCRIBE_CLASS(GameEventQuestScoringSystem, (GameEventTieredScoringSystem), (extraPoints), (), ())

private:
    std::vector<std::shared_ptr<ExpeditionNodeGlobalQuest>> rewardsMap_;
};

class ExpeditionNodeGlobalQuest {
public:
    ExpeditionNodeGlobalQuest(const GameEventQuestScoringSystem* questOwner, std::int32_t questIndex,
                              std::vector<GameEventQuestScoringSystem::GameEventTask> questTasks)
        : owner(questOwner), index(questIndex), tasks(std::move(questTasks)) {}

    // The system holding the quest (a back pointer; the system owns its quests).
    const GameEventQuestScoringSystem* owner;
    std::int32_t index;
    std::vector<GameEventQuestScoringSystem::GameEventTask> tasks;

    // The sum of the points of all tasks.
    std::int32_t totalPoints() const noexcept;
};

// The storage of a simple scoring system.
class SimpleScoringSystemData : public GameEventStorage {
public:
    std::int32_t score = 0;
    BOOST_DESCRIBE_CLASS(SimpleScoringSystemData, (GameEventStorage), (score), (), ())
};

// The storage of a token scoring system.
class TokenScoringSystemData : public GameEventStorage {
public:
    std::int32_t level = 0;
    std::int32_t amount = 0;
    BOOST_DESCRIBE_CLASS(TokenScoringSystemData, (GameEventStorage), (level, amount), (), ())
};

// The storage of a quest (and, for `level`, a custom) scoring system.
class QuestScoringSystemData : public GameEventStorage {
public:
    std::int32_t level = 0;
    // Per global quest, by its index: the number of its tasks whose points were collected.
    std::vector<std::int32_t> collected;
    BOOST_DESCRIBE_CLASS(QuestScoringSystemData, (GameEventStorage), (level, collected), (), ())
};

}  // namespace tamrows::configs
