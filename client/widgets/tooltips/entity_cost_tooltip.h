#pragma once

#include <boost/describe/class.hpp>

#include "client/widgets/tooltips/entity_tooltip.h"
#include "client/widgets/item_stack_view.h"
#include "client/world/entity/entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {

// The cost of acting on a map entity (clearing it, say), shown over it with the entity
// highlighted as selected until the tooltip closes. Main thread.
class EntityCostTooltip : public EntityTooltip<EntityBehaviour> {
public:
    engine::core::ObjectRef<ItemStackView> cost;
    // The entity shown, kept by SetData.
    engine::core::ObjectRef<EntityBehaviour> target;

    EntityCostTooltip() = default;
    EntityCostTooltip(const EntityCostTooltip& other) : EntityTooltip<EntityBehaviour>(other), cost(other.cost) {}

    // Opens (or updates) the tooltip over `entity` with the camera brought to it, showing `amount`.
    static GUIPromise<EntityCostTooltip> Show(EntityBehaviour& entity, configs::ItemStack amount);
    // Keeps the entity and highlights it.
    void SetData(EntityBehaviour& entity) override;
    void SetCost(const configs::ItemStack& amount);
    // Clears the highlight, then closes.
    void Close() override;

    BOOST_DESCRIBE_CLASS(EntityCostTooltip, (), (cost), (), ())
};

}  // namespace tamrows::client
