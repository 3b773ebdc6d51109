#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

class GameItemComponent;

// The speed-up face of the timed node kinds: priced one unit at a time (fixedSpeedupCost 1), tagged
// with the node, paid by the request's cash through the global price table with the speed-up type
// ExpeditionCraft. Only node kinds derive from it.
class ExpeditionNodeSpeedup : public ISpeedupable {
public:
    std::int32_t fixedSpeedupCost() const override { return 1; }
    std::optional<std::string> sourceType() const override;
    std::int32_t sourceId() const override;
    std::int32_t sourceExtra() const override;

    // Charges finishing now a timer that ends at `end` with `cash` (GlobalConfigs::Speedup: free
    // once over, not-ready for zero cash, not-enough-resources below the price).
    // InvalidOperationException without loaded global configs.
    void PaySpeedup(korv::Timestamp end, std::int32_t cash) const;

private:
    const GameItemComponent& node() const;
};

}  // namespace tamrows::configs
