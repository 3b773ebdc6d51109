#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/extended/game_item_base.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::configs {

// A one-off action a new game version runs once for each existing profile (the status module
// records its file id once run).
class UpdateAppAction : public GameItemComponent {
public:
    // Applies the action to the current profile. Inside the claiming request.
    virtual void Perform() = 0;

    BOOST_DESCRIBE_CLASS(UpdateAppAction, (GameItemComponent), (), (), ())
};

class UpdateAppActions;
using UpdateAppActionsBase = GameItemContainerSingleton<UpdateAppActions, UpdateAppAction>;

// The update actions (its elements, in the order they run) and the rewards of claiming an update.
class UpdateAppActions : public UpdateAppActionsBase {
public:
    std::vector<ItemStack> updateRewards;

    BOOST_DESCRIBE_CLASS(UpdateAppActions, (UpdateAppActionsBase), (updateRewards), (), ())
};

// Moves the end of running offers forward to a fixed time.
class UpdateAppActionClampTimers : public UpdateAppAction {
public:
    // One target config (an offer) and the latest end time it may keep.
    struct TimerClamp {
        std::shared_ptr<korv::GameItemOrComponent> target;
        korv::Timestamp timer;
        BOOST_DESCRIBE_CLASS(TimerClamp, (), (target, timer), (), ())
    };

    std::vector<TimerClamp> operations;

    // The offers module's rule; not built yet: throws NotImplementedException.
    void Perform() override;

    BOOST_DESCRIBE_CLASS(UpdateAppActionClampTimers, (UpdateAppAction), (operations), (), ())
};

// Removes the pile-of-gifts decorations from the player's map and pays out what they still held.
class UpdateAppActionConvertPileofGifts : public UpdateAppAction {
public:
    // The player map's rule; not built yet: throws NotImplementedException.
    void Perform() override;

    BOOST_DESCRIBE_CLASS(UpdateAppActionConvertPileofGifts, (UpdateAppAction), (), (), ())
};

// Awards resources chosen by the player's level and a prerequisite node.
class UpdateAppResourcesAward : public UpdateAppAction {
public:
    // One variant: from player level `level`, once `prerequisite` (if any) is completed.
    struct Block {
        std::int32_t level = 0;
        std::shared_ptr<ExpeditionNode> prerequisite;
        std::vector<ItemStack> resources;
        BOOST_DESCRIBE_CLASS(Block, (), (level, prerequisite, resources), (), ())
    };

    std::vector<Block> variants;
    // The text shown with the award.
    korv::localization::Lkey<> message;

    // The inventory's rule; not built yet: throws NotImplementedException.
    void Perform() override;

    BOOST_DESCRIBE_CLASS(UpdateAppResourcesAward, (UpdateAppAction), (variants, message), (), ())
};

}  // namespace tamrows::configs
