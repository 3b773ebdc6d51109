/*
 * Shows what an action on a map entity costs and keeps that entity highlighted meanwhile. SetData
 * owns the highlight through `target`, SetCost fills the price, and Close undoes the highlight.
 */
#include "client/widgets/tooltips/entity_cost_tooltip.h"

namespace tamrows::client {

GUIPromise<EntityCostTooltip> EntityCostTooltip::Show(EntityBehaviour& entity, configs::ItemStack amount) {
    return ShowRaw<EntityCostTooltip>(
        entity,
        [amount](EntityCostTooltip& tooltip) {
            // ShowRaw runs this after SetData, so the entity is already bound and highlighted when
            // the cost arrives.
            tooltip.SetCost(amount);
            tooltip.MoveCamera();
        },
        {}, ShowTooltipMode::Normal);
}

void EntityCostTooltip::SetData(EntityBehaviour& entity) {
    // A reused tooltip moving to another entity leaves the first one unhighlighted.
    if (EntityBehaviour* previous = target.Get(); previous != nullptr && previous != &entity) {
        SetSelectionHighlight(previous, false);
    }
    target = &entity;
    SetSelectionHighlight(&entity, true);
}

void EntityCostTooltip::SetCost(const configs::ItemStack& amount) {
    if (ItemStackView* view = cost.Get()) view->SetData(amount);
}

void EntityCostTooltip::Close() {
    // An entity that is already gone gives null here, which SetSelectionHighlight accepts.
    SetSelectionHighlight(target.Get(), false);
    EntityTooltip<EntityBehaviour>::Close();
}

}  // namespace tamrows::client
