#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// A ladder of gift steps: each bought on the way up, each collected on the way down; p is the
// walk position.
class ENodeMountainOfGifts : public ENodeWithEntity, public IExpeditionItemConsumer, public IExpeditionCloseListener {
public:
    // One step of the ladder.
    class Step {
    public:
        std::optional<std::string> stateView;
        // Paid to climb this step.
        std::optional<std::vector<ItemStack>> price;
        // Awarded when the step is bought.
        ItemStack instantReward;
        // Awarded when the step is collected on the way down.
        std::vector<ItemStack> completeReward;
        std::shared_ptr<Icon> stepView;

        BOOST_DESCRIBE_CLASS(Step, (), (stateView, price, instantReward, completeReward, stepView), (), ())
    };

    // The icon shown once the ladder is complete.
    std::shared_ptr<Icon> competeIcon;
    std::vector<Step> steps;

    bool preserveStateAfterCompletion() const override { return true; }
    bool activeAfterCompletion() const override { return true; }
    std::int32_t total() const override { return static_cast<std::int32_t>(steps.size()); }
    // The smaller of p and the number of steps; 0 without a record.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // Climbing: buys the current step (price spent, instantReward awarded) and completes at the
    // top. Descending: collects the current step's completeReward; nothing once all are collected.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // Awards every bought step not yet collected, highest first; with a response, the awards of
    // this closing alone are listed in its mountainOfGiftsRewards.
    void ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                           CompleteExpeditionResponse* response) const override;
    // The prices of all steps, merged.
    void GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const override;
    // The amount of the stack's kind in the merged prices of the steps not bought yet.
    std::int32_t GetRemainingCount(const ItemStack& stack) const override;

    // The step the walk stands at and whether it is on the way down: (0, false) without a record;
    // (p, false) while climbing; (2n - 1 - p, true) after, -1 once every step is collected.
    std::pair<std::int32_t, bool> GetCurrentStep(const ExpeditionNodeProgress* progress) const;

    BOOST_DESCRIBE_CLASS(ENodeMountainOfGifts, (ENodeWithEntity), (competeIcon, steps), (), ())
};

// A table of reward levels used by the pile-of-gifts decor; completing it awards nothing.
class ENodePileOfGifts : public ExpeditionNode {
public:
    // The rewards of one level.
    class RewardLevel {
    public:
        std::vector<ItemStack> rewards;

        BOOST_DESCRIBE_CLASS(RewardLevel, (), (rewards), (), ())
    };

    std::vector<RewardLevel> rewards;

    EditorColor editorColor() const override { return EditorColor::Red; }
    // Nothing: the request completes the node.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;

    BOOST_DESCRIBE_CLASS(ENodePileOfGifts, (ExpeditionNode), (rewards), (), ())
};

// A gift due a while after activation (t), collected with the complete request; c is 1 once the
// player looked at it.
class ENodeTimerGift : public ENodeAttachedEntity {
public:
    korv::Duration duration;
    std::vector<ItemStack> award;
    // Client reminder and start windows before the expedition's close.
    korv::Duration showBeforeEventEnd;
    korv::Duration disableBeforeEventEnd;
    // The character shown with the gift.
    std::shared_ptr<CharacterData> tutorHead;

    // t = now + duration.
    void Activate(ExpeditionNodeProgress& progress) const override;
    // Pays the gift once t has passed; before, the not-ready error with t.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // The player looked at the gift: c = 1.
    void Interact(ExpeditionNodeProgress& progress, std::int32_t p) const override;

    BOOST_DESCRIBE_CLASS(ENodeTimerGift, (ENodeAttachedEntity),
                         (duration, award, showBeforeEventEnd, disableBeforeEventEnd, tutorHead), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeMountainOfGifts)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeMountainOfGifts::Step)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodePileOfGifts)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodePileOfGifts::RewardLevel)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeTimerGift)
