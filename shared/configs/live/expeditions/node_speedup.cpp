/*
 * Presents a node as something that can be sped up: its source tags come from the same object seen
 * as a GameItemComponent, and the payment goes to the loaded global configs.
 */
#include "shared/configs/live/expeditions/node_speedup.h"

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::configs {

const GameItemComponent& ExpeditionNodeSpeedup::node() const {
    // Every implementer is a node kind, so the cross-cast always finds the component.
    return dynamic_cast<const GameItemComponent&>(*this);
}

std::optional<std::string> ExpeditionNodeSpeedup::sourceType() const { return node().sourceType(); }
std::int32_t ExpeditionNodeSpeedup::sourceId() const { return node().sourceId(); }
std::int32_t ExpeditionNodeSpeedup::sourceExtra() const { return node().sourceExtra(); }

void ExpeditionNodeSpeedup::PaySpeedup(korv::Timestamp end, std::int32_t cash) const {
    const GlobalConfigs* global = GlobalConfigs::Instance();
    // Checked before anything is charged, since the global configs do the pricing.
    if (!global) throw korv::InvalidOperationException("No global configs are loaded to price the speed-up");
    // Passing *this lets the pricing read this node's fixedSpeedupCost and source tags.
    global->Speedup(SpeedupType::ExpeditionCraft, end, cash, *this);
}

}  // namespace tamrows::configs
