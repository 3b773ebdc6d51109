#include "shared/configs/catalog/world/fuel_production_building.h"

#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::configs {
namespace {

std::shared_ptr<const IFuelProductionRules>& InstalledRules() {
    static std::shared_ptr<const IFuelProductionRules> rules;
    return rules;
}

const IFuelProductionRules& RequireRules() {
    const auto& rules = InstalledRules();
    if (!rules) throw korv::NotSupportedException("No fuel production rules are installed");
    return *rules;
}

}  // namespace

std::int32_t FuelProductionBuilding::AddFuel(std::int32_t fuelIndex, const IFuelProductionData& data,
                                             std::int32_t producedLimit) {
    return RequireRules().AddFuel(*this, fuelIndex, data, producedLimit);
}

void FuelProductionBuilding::Speedup(const IFuelProductionData& data) { RequireRules().Speedup(*this, data); }

void FuelProductionBuilding::SetRules(std::shared_ptr<const IFuelProductionRules> rules) {
    InstalledRules() = std::move(rules);
}

}  // namespace tamrows::configs
