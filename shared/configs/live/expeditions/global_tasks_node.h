#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/icon.h"
#include "shared/profile/special_reward.h"

namespace tamrows::configs {

// The special-reward face of a config whose persisted fields carry the reward's names
// (`resourceName`, `resourceDescription`): the face answers those operations through hooks named
// otherwise, so the fields and the operations can live in one class.
class NamedPointsReward : public ISpecialReward {
public:
    korv::localization::Lkey<> resourceName() const final { return PointsName(); }
    korv::localization::Lkey<> resourceDescription() const final { return PointsDescription(); }

protected:
    virtual korv::localization::Lkey<> PointsName() const = 0;
    virtual korv::localization::Lkey<> PointsDescription() const = 0;
};

// A points ladder over global quests, each a chain of expedition nodes worth points; award lines
// are claimed as the collected points pass their thresholds. The record's extra is a
// QuestScoringSystemData: `level` counts the lines claimed, `collected` the collected tasks per
// quest. As a special reward its count is the collected points. Rules run inside the player's
// requests on the profile's thread.
class ENodeGlobalTasks : public ExpeditionNode,
                         public IExpeditionCloseListener,
                         public NamedPointsReward,
                         public IGlobalQuests {
public:
    // The award lines, in ascending score; null: none.
    std::optional<std::vector<GameEventScoreAward>> scoreAwards;
    // The global quests.
    std::vector<GameEventQuestScoringSystem::ExtraRewards> tasks;
    // Icon of the node's entry in the client's HUD side list.
    std::shared_ptr<Icon> hudIcon;
    bool showHudIconTimerBg = true;
    // Presentation only.
    korv::Duration duration;
    Cutscene cutscene;
    korv::localization::Lkey<> resourceName;
    korv::localization::Lkey<> resourceDescription;

    // One global quest per tasks entry, in order, built at initialisation.
    const std::vector<std::shared_ptr<ExpeditionNodeGlobalQuest>>& GetTasks() const noexcept override { return tasksList; }
    // The lines (empty for null).
    std::span<const GameEventScoreAward> lines() const;
    // The node itself, as the scoring component of its quests.
    const ExpeditionNode& thisComponent() const noexcept override { return *this; }
    // The node's icon.
    std::shared_ptr<Icon> scoreIcon() const { return icon(); }
    std::shared_ptr<Icon> questsScoreIcon() const override { return scoreIcon(); }
    // lines().
    std::span<const GameEventScoreAward> questsScoreAwards() const override { return lines(); }
    RewardCollectionMode rewardCollectionMode() const override { return RewardCollectionMode::CollectIndividualTaskRewards; }

    // Rebuilds tasksList from tasks.
    void Init() override;
    // Collects every reachable line (CollectRewards); the completion then goes ahead.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // Stores a new, empty QuestScoringSystemData as the extra.
    void Activate(ExpeditionNodeProgress& progress) const override;
    // p below 0 claims the next line; else collects quest p (ArgumentOutOfRangeException for an
    // index outside the quests, storing nothing).
    void Interact(ExpeditionNodeProgress& progress, std::int32_t p) const override;
    // A started node that is not completed collects every reachable line.
    void ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                           CompleteExpeditionResponse* response) const override;

    // The lines claimed: the extra's level; 0 without a record. Setting it writes the extra when
    // the node has a record and does nothing otherwise.
    std::int32_t level() const override;
    void setLevel(std::int32_t value) const;
    // level reaches the number of lines.
    bool allAwardsCollected() const;
    // Per quest, the points of its first collected tasks; 0 without a record.
    std::int32_t CalculateCollectedPoints() const;
    // The points of every task whose node is completed; 0 when the expedition is not running.
    std::int32_t CalculateTotalPoints() const;
    // CalculateCollectedPoints.
    std::int32_t GetGlobalQuestsScore() const override { return CalculateCollectedPoints(); }
    // tier = level; whether line tier exists and the collected points reach its score.
    // includeUncollectedPoints has no effect here.
    bool NextRewardAvailable(std::int32_t& tier, bool includeUncollectedPoints) const override;
    // The collected tasks of quest taskIndex; 0 beyond the list or without a record.
    std::int32_t GetTaskRewardsCollectionProgress(std::int32_t taskIndex) const override;
    // Claims the next reachable line (GameEvent transaction naming the node, level raised, the
    // stacks appended to allRewards when given, "GetAwardFromLine" and, after the last line,
    // "award_line_complete"). False when no line is reachable.
    bool ClaimNextReward(std::vector<ItemStack>* allRewards, bool includeUncollectedPoints) const;
    // ClaimNextReward(null, false).
    void ClaimReward() const;
    // Awards every reachable line at once (ExpeditionTaskAction transaction naming the node, no
    // statistics), raising the level past each.
    void CollectRewards(ExpeditionNodeProgress& progress) const;

    // Accepts and changes nothing.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // Refused: NotSupportedException "Game event score cannot be subtracted".
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    std::int32_t resourceCount() const override { return CalculateCollectedPoints(); }
    std::shared_ptr<Icon> resourceIcon() const override { return icon(); }
    SpecialRewardType type() const override { return SpecialRewardType::GameEventScoring; }

    BOOST_DESCRIBE_CLASS(ENodeGlobalTasks, (ExpeditionNode),
                         (scoreAwards, tasks, hudIcon, showHudIconTimerBg, duration, cutscene, resourceName, resourceDescription),
                         (), ())

protected:
    korv::localization::Lkey<> PointsName() const override { return resourceName; }
    korv::localization::Lkey<> PointsDescription() const override { return resourceDescription; }

private:
    // The record's extra (null without a record); made when absent only with `create`, so a query
    // never changes a record. The rules below take the record (null: none): the request rules hold
    // it, the queries look it up.
    static QuestScoringSystemData* Storage(ExpeditionNodeProgress* progress, bool create);
    std::int32_t CollectedPointsOf(ExpeditionNodeProgress* progress) const;
    bool ReachableTier(ExpeditionNodeProgress* progress, std::int32_t& tier) const;
    bool ClaimLine(ExpeditionNodeProgress* progress, std::vector<ItemStack>* allRewards) const;

    // Initialisation cache; not persisted.
    std::vector<std::shared_ptr<ExpeditionNodeGlobalQuest>> tasksList;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeGlobalTasks)
