#include "shared/configs/live/expeditions/item_nodes.h"

namespace tamrows::configs {

void ENodeFuelProduction::Init() {
    cachedFuels.assign(1, FuelProductionData::FuelData{fuel, 1});
    ENodeAbstractProduction::Init();
}

}  // namespace tamrows::configs
