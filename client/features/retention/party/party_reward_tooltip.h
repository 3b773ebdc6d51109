#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/sprite_field.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {

// The party screen's reward tooltip: the rewards of the result a star count stands for (1 Poor,
// 2 Medium, 3 Good; no star shows Poor's) with the party character's relation points after them,
// and as many full stars. Main thread.
class PartyRewardTooltip : public InlineTooltip {
public:
    // Authored.
    ItemStackList rewards;
    std::vector<engine::core::ObjectRef<engine::ui::SpriteImage>> stars;
    SpriteField fullStarImage;
    std::int32_t starsCount = 0;

    PartyRewardTooltip() = default;
    PartyRewardTooltip(const PartyRewardTooltip& other);

    // Sets the star count and shows the tooltip.
    void Show(std::int32_t stars);
    // A star count of 0 becomes 1; star i shows the full star while i is below the count; the list
    // shows that result's rewards and the relation points.
    void Refresh() override;
    // What Refresh lists for the star count: the result's rewards, then one Relation stack of its
    // relation points for the party character (none without party settings or such a result).
    static std::vector<configs::ItemStack> RewardsFor(std::int32_t starsCount);

    BOOST_DESCRIBE_CLASS(PartyRewardTooltip, (InlineTooltip), (rewards, stars, fullStarImage, starsCount), (), ())
};

}  // namespace tamrows::client
