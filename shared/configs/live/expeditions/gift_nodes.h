#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/node_families.h"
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

    BOOST_DESCRIBE_CLASS(ENodeTimerGift, (ENodeAttachedEntity),
                         (duration, award, showBeforeEventEnd, disableBeforeEventEnd, tutorHead), (), ())
};

}  // namespace tamrows::configs
