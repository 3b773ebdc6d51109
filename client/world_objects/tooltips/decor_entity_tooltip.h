#pragma once

#include <boost/describe/class.hpp>

#include "client/widgets/item_stack_list.h"
#include "client/widgets/speedup_tooltip.h"

namespace tamrows::client {

// An entity whose decoration tooltip lists a reward beside its timer (the map fox, the charged
// decorations). Main thread.
class IDecorTooltipReward {
public:
    virtual ~IDecorTooltipReward() = default;
    // The reward the tooltip lists now; None lists nothing.
    virtual configs::ItemStack decorTooltipReward() const = 0;
};

// The speed-up tooltip of a charged object with its rewards beside the timer: for a chargeable
// decoration the first stack of its rewards, for the map fox the charged rewards while it holds
// bought charges, else its default rewards. Main thread.
class DecorEntityTooltip : public SpeedupTooltip {
public:
    ItemStackList rewardList;

    DecorEntityTooltip() = default;
    DecorEntityTooltip(const DecorEntityTooltip& other) : SpeedupTooltip(other), rewardList(other.rewardList) {}

    // Opens (or updates) the tooltip over the entity, the camera moving as for a normal tooltip.
    // Null without a container or a loaded template.
    static DecorEntityTooltip* Show(EntityBehaviour& entity);
    // The speed-up part with the entity as provider, then the entity's reward (an
    // IDecorTooltipReward) as the list, empty for None; other entities leave the list as it is.
    void SetData(EntityBehaviour& entity) override;

    BOOST_DESCRIBE_CLASS(DecorEntityTooltip, (SpeedupTooltip), (rewardList), (), ())
};

}  // namespace tamrows::client
