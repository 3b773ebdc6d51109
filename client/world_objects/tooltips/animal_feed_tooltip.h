#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "client/world/entity/entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {

// The animal foods over an entity: an animal's own food, or every animal food (over the trough),
// those available at the player's level with their displayed counts; the make button shows while
// one of them is out of stock and runs the hint for getting the first such food. Main thread.
class AnimalFeedTooltip : public EntityTooltip<EntityBehaviour> {
public:
    // Authored parts.
    ItemStackList foodList;
    engine::core::ObjectRef<LText> caption;
    engine::core::ObjectRef<engine::core::SceneObject> makeButton;
    // Set by SetData: the first listed food with a count of 0, else None.
    configs::ItemStack notEnoughFoodType;

    AnimalFeedTooltip() = default;
    AnimalFeedTooltip(const AnimalFeedTooltip& other)
        : EntityTooltip<EntityBehaviour>(other), foodList(other.foodList), caption(other.caption), makeButton(other.makeButton) {}

    // Opens (or updates) the tooltip over the entity, moving the camera to show it.
    static GUIPromise<AnimalFeedTooltip> Show(EntityBehaviour& owner);
    void SetData(EntityBehaviour& owner) override;
    // The hint for getting the missing food, when there is one, then the tooltip closes.
    void MakeFood();

    BOOST_DESCRIBE_CLASS(AnimalFeedTooltip, (), (foodList, caption, makeButton), (), ())
};

}  // namespace tamrows::client
