#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/game_item_base.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::configs {

class PileOfGiftsData;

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

    // For each operation in order whose target is an offer: when the player's offers module holds
    // an Active record of it ending after `timer`, the record now ends at `timer`. Other targets,
    // offers without a record (or without an offers module), and offers that end earlier or are
    // not active stay as they are. Moves no resources.
    void Perform() override;

    BOOST_DESCRIBE_CLASS(UpdateAppActionClampTimers, (UpdateAppAction), (operations), (), ())
};

// Removes the pile-of-gifts decorations from the player's map and pays out what they still held.
class UpdateAppActionConvertPileofGifts : public UpdateAppAction {
public:
    // Pays out every pile of gifts of the player's map: each placed pile, in the map's order, with
    // its remaining charges (none without a charge record), then removes them in that order; then
    // each pending pile award, from the last to the first, with all of its reward levels, and
    // drops it. Nothing without a player map module.
    void Perform() override;
    // One transaction (ChargedDecor, the pile's item, no file id) awarding the rewards of levels
    // charges - 1 down to 0, each level index clamped into the pile's level list; nothing for a
    // pile without levels or for no charges.
    static void Compensate(const PileOfGiftsData& config, std::int32_t charges);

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

    // The resources of the last block whose level the player has reached and whose prerequisite
    // node is unset or completed; an empty list when none qualifies.
    std::span<const ItemStack> GetResources() const;
    // Awards GetResources() in one transaction (InGameCompensation, tagged with this component);
    // nothing when it is empty.
    void Perform() override;

    BOOST_DESCRIBE_CLASS(UpdateAppResourcesAward, (UpdateAppAction), (variants, message), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::UpdateAppActions, tamrows::configs::UpdateAppAction>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpdateAppAction)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpdateAppActionClampTimers)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpdateAppActionClampTimers::TimerClamp)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpdateAppActionConvertPileofGifts)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpdateAppActions)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpdateAppResourcesAward)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::UpdateAppResourcesAward::Block)
