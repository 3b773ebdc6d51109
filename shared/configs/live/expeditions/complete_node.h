#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/scene_object_token.h"
#include "shared/runtime/any_object_wrapper.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs {

// The arguments of a node's complete request as the node rules read them: an int parameter, the
// premium currency offered for a speed-up, the scene object acted on (none when not given) and a
// kind-specific extra object. The Expedition module's complete request carries these fields.
struct CompleteNode {
    std::int32_t p = 0;
    std::int32_t cash = 0;
    std::optional<SceneObjectToken> sceneObject;
    korv::AnyObjectWrapper extra;

    BOOST_DESCRIBE_CLASS(CompleteNode, (), (p, cash, sceneObject, extra), (), ())
};

// The answer to completing or closing an expedition: the awards, the expedition items converted at
// removal (null when none were) and the stacks the mountain-of-gifts node set at closing (null
// when it set none).
class CompleteExpeditionResponse : public Inventory::RewardsResponse {
public:
    std::optional<std::vector<ItemStack>> convertedItems;
    std::optional<std::vector<ItemStack>> mountainOfGiftsRewards;

    BOOST_DESCRIBE_CLASS(CompleteExpeditionResponse, (Inventory::RewardsResponse),
                         (convertedItems, mountainOfGiftsRewards), (), ())
};

}  // namespace tamrows::configs

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::CompleteExpeditionResponse)
