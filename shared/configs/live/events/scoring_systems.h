#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/runtime/module.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/economy/binary_search.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/icon.h"
#include "shared/profile/special_reward.h"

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

// The component of an event that keeps the player's score in it. The score arrives as Special
// stacks naming the component: the inventory hands their amounts to Award. Its rules run inside
// the player's requests on the profile's thread.
class GameEventScoringSystem : public GameEventComponent, public ISpecialReward {
public:
    // The shared name and description of event scores.
    static inline korv::localization::Lkey<> Name = "Очки события";
    static inline korv::localization::Lkey<> Description = "Чем больше очков, тем выще в лиге";
    // The static keys above, for the localization tooling.
    static korv::localization::StaticKeyClass KeyClass();

    std::shared_ptr<Icon> scoreIcon;
    ScoringSystemType systemType = ScoringSystemType::Default;

    ~GameEventScoringSystem() override = 0;

    std::shared_ptr<Icon> resourceIcon() const override { return scoreIcon; }
    korv::localization::Lkey<> resourceName() const override { return Name; }
    korv::localization::Lkey<> resourceDescription() const override { return Description; }
    // GameEventExtraOffer for an extra-token system, else GameEventScoring.
    SpecialRewardType type() const override;
    // Tokens for an extra-token system, else GameEvent.
    ItemStackCategory itemStackCategory() const override;
    // Scores only grow: fails with NotSupportedException "Game event score cannot be subtracted".
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The score including points earned but not yet collected; here resourceCount().
    virtual std::int32_t CalculateTotalPoints() const { return resourceCount(); }
    std::int32_t currentScore() const { return resourceCount(); }

    BOOST_DESCRIBE_CLASS(GameEventScoringSystem, (GameEventComponent), (scoreIcon, systemType), (), ())
};
inline GameEventScoringSystem::~GameEventScoringSystem() = default;

// A plain counter without awards, kept in a SimpleScoringSystemData.
class GameEventSimpleScoringSystem : public GameEventScoringSystem {
public:
    // Adds the amount to the stored score while the event runs (`after` = the new score) and
    // answers true; for an event that is not running nothing is counted and the answer is false,
    // so the inventory records no award that did not happen.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The stored score; 0 without storage.
    std::int32_t resourceCount() const override;

    BOOST_DESCRIBE_CLASS(GameEventSimpleScoringSystem, (GameEventScoringSystem), (), (), ())
};

// A score with a ladder of award lines collected in order; `level` counts the lines collected.
class GameEventTieredScoringSystem : public GameEventScoringSystem {
public:
    // The lines in ascending order of score; null: none.
    std::optional<std::vector<GameEventScoreAward>> scoreAwards;

    ~GameEventTieredScoringSystem() override = 0;

    // The lines every rule reads: an applying A/B replacement for this system, else scoreAwards
    // (empty for null).
    std::span<const GameEventScoreAward> allAwards() const;

    // The number of lines already collected.
    virtual std::int32_t level() const = 0;
    virtual void setLevel(std::int32_t value) const = 0;
    // CollectAllRewards.
    virtual RewardCollectionMode rewardCollectionMode() const { return RewardCollectionMode::CollectAllRewards; }
    // tier = level; whether line `tier` is reachable with CalculateTotalPoints() (with
    // includeUncollectedPoints) or resourceCount().
    virtual bool NextRewardAvailable(std::int32_t& tier, bool includeUncollectedPoints) const;
    // The module whose changes can change the score (the client refreshes on its notifications).
    virtual const korv::ModuleBase* moduleAffectingScores() const = 0;
    // Fails with NotSupportedException "This scoring system doesn't have tasks".
    virtual const std::vector<std::shared_ptr<class ExpeditionNodeGlobalQuest>>& GetTasks() const;
    // Whether line `tier` exists and `count` reaches its score.
    static bool NextRewardAvailable(std::int32_t tier, std::int32_t count, std::span<const GameEventScoreAward> lines);

    // Collects the next line when reachable: awards its stacks (without those of the rating
    // score unless includeRatings) in a GameEvent transaction naming this component, raises the
    // level, appends the stacks to allRewards when given, sends "GetAwardFromLine" and, after
    // the last line, "award_line_complete". False when no line is reachable.
    bool ClaimNextReward(std::vector<ItemStack>* allRewards, bool includeUncollectedPoints, bool includeRatings) const;
    // level >= the number of lines.
    bool allAwardsCollected() const;
    // The score of the last line; 0 without lines.
    std::int32_t maxRewardScore() const;

    // The claim request: every reachable line with CollectAllRewards, else one line.
    void ClaimReward() const override;
    // The end of the run: pays every line reachable with all points earned into
    // response.uncollectedAwards, without rating rewards; completes at once.
    korv::Task<> EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const override;
    // The next line is reachable, or points are earned but not collected.
    bool NeedShowExclamationMark() const override;

    BOOST_DESCRIBE_CLASS(GameEventTieredScoringSystem, (GameEventScoringSystem), (scoreAwards), (), ())
};
inline GameEventTieredScoringSystem::~GameEventTieredScoringSystem() = default;

// Counted tokens, kept in a TokenScoringSystemData; lines are collected one per claim.
class GameEventTokenScoringSystem : public GameEventTieredScoringSystem {
public:
    // For an extra-token system with an applying A/B test that disables the bonus line and sets
    // a fallback reward, awards that reward in the same transaction and answers false; otherwise
    // adds the amount (`after` = the new amount) and answers true.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The stored amount; 0 without storage.
    std::int32_t resourceCount() const override;
    // The stored level; 0 without storage. Setting it writes only an existing storage.
    std::int32_t level() const override;
    void setLevel(std::int32_t value) const override;
    RewardCollectionMode rewardCollectionMode() const override {
        return RewardCollectionMode::CollectIndividualStageRewards;
    }
    // The GameEvents module.
    const korv::ModuleBase* moduleAffectingScores() const override;
    // Never shown; the tiered rule is HasUncollectedRewards().
    bool NeedShowExclamationMark() const override { return false; }
    bool HasUncollectedRewards() const { return GameEventTieredScoringSystem::NeedShowExclamationMark(); }

    BOOST_DESCRIBE_CLASS(GameEventTokenScoringSystem, (GameEventTieredScoringSystem), (), (), ())
};

// A score that the event kind supplies (GameEventData::GetCustomScore); the level is kept in a
// QuestScoringSystemData.
class GameEventCustomScoringSystem : public GameEventTieredScoringSystem {
public:
    // Ignores the amount; true.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // The owner's GetCustomScore; 0 without an owner.
    std::int32_t resourceCount() const override;
    // The stored level; 0 without storage. Setting it creates the storage.
    std::int32_t level() const override;
    void setLevel(std::int32_t value) const override;
    // The GameEvents module.
    const korv::ModuleBase* moduleAffectingScores() const override;

    BOOST_DESCRIBE_CLASS(GameEventCustomScoringSystem, (GameEventTieredScoringSystem), (), (), ())
};

class ExpeditionNodeGlobalQuest;

// The owner of global quests: a points ladder whose score is collected per quest (the quest scoring
// system of an event, the global-tasks expedition node). The quests ask it for their collected
// counts. Queries only; read inside the player's requests or on the client's main thread.
class IGlobalQuests {
public:
    virtual ~IGlobalQuests() = default;

    // The global quests, in order.
    virtual const std::vector<std::shared_ptr<ExpeditionNodeGlobalQuest>>& GetTasks() const = 0;
    // The config component that holds the quests.
    virtual const GameItemComponent& thisComponent() const = 0;
    // The icon of the points (both owners keep a persisted `scoreIcon` or take the node's icon).
    virtual std::shared_ptr<Icon> questsScoreIcon() const = 0;
    // The award lines every rule reads (both owners persist a `scoreAwards` field of their own).
    virtual std::span<const GameEventScoreAward> questsScoreAwards() const = 0;
    // The collected points.
    virtual std::int32_t GetGlobalQuestsScore() const = 0;
    // The number of award lines already claimed.
    virtual std::int32_t level() const = 0;
    // tier = level; whether line `tier` is reachable.
    virtual bool NextRewardAvailable(std::int32_t& tier, bool includeUncollectedPoints) const = 0;
    virtual RewardCollectionMode rewardCollectionMode() const = 0;
    // The number of collected tasks of quest `questIndex`; 0 without a record or beyond the list.
    virtual std::int32_t GetTaskRewardsCollectionProgress(std::int32_t questIndex) const = 0;
};

// A score from completed expedition nodes grouped into global quests; the points of a quest's
// completed tasks are collected per quest (the collected points are the score).
class GameEventQuestScoringSystem : public GameEventTieredScoringSystem, public IGlobalQuests {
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

    // Ignores the amount; true.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // CalculateCollectedPoints().
    std::int32_t resourceCount() const override { return CalculateCollectedPoints(); }
    // The stored level; 0 without storage. Setting it creates the storage.
    std::int32_t level() const override;
    void setLevel(std::int32_t value) const override;
    RewardCollectionMode rewardCollectionMode() const override {
        return RewardCollectionMode::CollectIndividualTaskRewards;
    }
    using GameEventTieredScoringSystem::NextRewardAvailable;
    bool NextRewardAvailable(std::int32_t& tier, bool includeUncollectedPoints) const override {
        return GameEventTieredScoringSystem::NextRewardAvailable(tier, includeUncollectedPoints);
    }
    // The Expedition module.
    const korv::ModuleBase* moduleAffectingScores() const override;
    // rewardsMap().
    const std::vector<std::shared_ptr<ExpeditionNodeGlobalQuest>>& GetTasks() const override { return rewardsMap_; }
    const GameItemComponent& thisComponent() const override { return *this; }
    // scoreIcon.
    std::shared_ptr<Icon> questsScoreIcon() const override { return scoreIcon; }
    // allAwards().
    std::span<const GameEventScoreAward> questsScoreAwards() const override { return allAwards(); }
    // resourceCount().
    std::int32_t GetGlobalQuestsScore() const override { return resourceCount(); }
    // The points of every task whose node is marked completed in its expedition's progress.
    std::int32_t CalculateTotalPoints() const override;
    // The points of each quest's collected tasks (CalculateTotalPoints() in another mode).
    std::int32_t CalculateCollectedPoints() const;
    // The number of collected tasks of quest `questIndex`; 0 without storage or beyond the list.
    std::int32_t GetTaskRewardsCollectionProgress(std::int32_t questIndex) const override;
    // Collects quest request.p: its collected count becomes its completed task count. An index
    // outside the quests fails with ArgumentOutOfRangeException and stores nothing.
    void Interact(const InteractWithComponent& request) const override;

    BOOST_DESCRIBE_CLASS(GameEventQuestScoringSystem, (GameEventTieredScoringSystem), (extraPoints), (), ())

private:
    std::vector<std::shared_ptr<ExpeditionNodeGlobalQuest>> rewardsMap_;
};

// One global quest as the client shows it: its active task (the first whose node is not
// completed, a null node counting as completed; the last when all are), its points and its status.
class IGameEventGlobalQuest {
public:
    virtual ~IGameEventGlobalQuest() = default;

    // The active task's node (null without tasks) and points (0 without tasks).
    virtual std::shared_ptr<ExpeditionNode> node() const = 0;
    virtual std::int32_t points() const = 0;
    // The active task's node's icon, text, total and isSingularAction (none, empty, 0 and false
    // without a node).
    virtual std::shared_ptr<Icon> icon() const = 0;
    virtual korv::localization::Lkey<> GetText() const = 0;
    virtual std::int32_t total() const = 0;
    virtual bool isSingularAction() const = 0;
    // The sum of the points of all tasks.
    virtual std::int32_t totalPoints() const = 0;
    // totalPoints() once every task is completed, else the active task's points.
    virtual std::int32_t scoreAward() const = 0;
    // The index of the first task with a node that is not completed; the task count when none.
    virtual std::int32_t GetCompletedTasks() const = 0;
    virtual std::int32_t TaskCount() const = 0;
    // The file id of task `task`'s node. ArgumentOutOfRangeException outside the tasks,
    // NullReferenceException for a task without a node.
    virtual std::int32_t GetTaskFileId(std::int32_t task) const = 0;
    // Locked (progress 0) while the active task's node has not started; Active with the node's
    // progress; Completed with its total once every task is completed. `system` is the quests'
    // owner.
    virtual GlobalQuestStatus GetStatus(const IGlobalQuests& system, std::int32_t& progress) const = 0;
    // The points of the completed tasks that the owner has not collected yet: from the owner's
    // collected count up to GetCompletedTasks().
    virtual std::int32_t GetUncollectedScoreAward() const = 0;
};

// One global quest of a quest scoring system or a global-tasks node, built at initialisation with
// its owner, its position and its tasks. Not persisted.
class ExpeditionNodeGlobalQuest : public IGameEventGlobalQuest {
public:
    ExpeditionNodeGlobalQuest(const IGlobalQuests* questOwner, std::int32_t questIndex,
                              std::vector<GameEventQuestScoringSystem::GameEventTask> questTasks)
        : owner(questOwner), index(questIndex), tasks(std::move(questTasks)) {}

    // The owner holding the quest (a back pointer; the owner keeps its quests).
    const IGlobalQuests* owner;
    std::int32_t index;
    std::vector<GameEventQuestScoringSystem::GameEventTask> tasks;

    std::shared_ptr<ExpeditionNode> node() const override;
    std::int32_t points() const override;
    std::shared_ptr<Icon> icon() const override;
    korv::localization::Lkey<> GetText() const override;
    std::int32_t total() const override;
    bool isSingularAction() const override;
    std::int32_t totalPoints() const noexcept override;
    std::int32_t GetCompletedTasks() const override;
    std::int32_t TaskCount() const noexcept override { return static_cast<std::int32_t>(tasks.size()); }
    std::int32_t GetTaskFileId(std::int32_t task) const override;
    // The active task; null without tasks.
    const GameEventQuestScoringSystem::GameEventTask* activeTask() const;
    std::int32_t scoreAward() const override;
    GlobalQuestStatus GetStatus(const IGlobalQuests& system, std::int32_t& progress) const override;
    std::int32_t GetUncollectedScoreAward() const override;

    // Records the quest's points as collected: `collected` grows with zeros up to the quest's index
    // and that entry becomes GetCompletedTasks().
    void CollectInto(std::vector<std::int32_t>& collected) const;

    // The points of every task of the quests whose node is marked completed in its expedition's
    // running record; 0 without a current profile.
    static std::int32_t CompletedTaskPoints(std::span<const std::shared_ptr<ExpeditionNodeGlobalQuest>> quests);
    // The points of each quest's first collected[quest index] tasks (at most all of them); quests
    // beyond `collected` count nothing.
    static std::int32_t CollectedPoints(std::span<const std::shared_ptr<ExpeditionNodeGlobalQuest>> quests,
                                        std::span<const std::int32_t> collected);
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

// The storages are stored field by field in the event record's component slots.
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::SimpleScoringSystemData)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::TokenScoringSystemData)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::QuestScoringSystemData)

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventCustomScoringSystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventQuestScoringSystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventQuestScoringSystem::ExtraRewards)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventQuestScoringSystem::GameEventTask)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventScoreAward)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventScoringSystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventSimpleScoringSystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventTieredScoringSystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventTokenScoringSystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ScoringSystemType)
