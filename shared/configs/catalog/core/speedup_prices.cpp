#include "shared/configs/catalog/core/speedup_prices.h"

#include <optional>
#include <string>

#include "shared/framework/core/arithmetic.h"

namespace tamrows::configs {

namespace {

// The source tag none/0/0 with one item per unit.
class EmptySpeedupable final : public ISpeedupable {
public:
    std::optional<std::string> sourceType() const override { return std::nullopt; }
    std::int32_t sourceId() const override { return 0; }
    std::int32_t sourceExtra() const override { return 0; }
    std::int32_t fixedSpeedupCost() const override { return 1; }
};

// The whole cash a span of remaining time costs inside one bracket (0 for a non-positive span).
std::int32_t CashFor(korv::Duration span, korv::Duration timeForCash) noexcept { return span.DivideRoundUp(timeForCash.value); }

}  // namespace

const ISpeedupable& ISpeedupable::Empty() {
    static const EmptySpeedupable empty;
    return empty;
}

SpeedupPrice SpeedupPrice::Of(std::span<const SpeedupDynamicPrice> brackets, korv::Duration remaining) noexcept {
    SpeedupPrice price;
    if (remaining <= korv::Duration::Zero) return price;
    korv::Duration prev = korv::Duration::Zero;
    for (const SpeedupDynamicPrice& bracket : brackets) {
        if (remaining <= bracket.timeLimit) {
            const std::int32_t c = CashFor(remaining - prev, bracket.timeForCash);
            price.cash = korv::WrapAdd(price.cash, c);
            // The count c covers up to c whole units of timeForCash; it drops to c - 1 once the
            // time left inside this bracket is no more than (c - 1) units.
            price.nextDropIn = (remaining - prev) - korv::WrapSub(c, 1) * bracket.timeForCash;
            return price;
        }
        price.cash = korv::WrapAdd(price.cash, CashFor(bracket.timeLimit - prev, bracket.timeForCash));
        prev = bracket.timeLimit;
    }
    // Time beyond the table is free: the price stays until the timer reaches the table.
    return price;
}

korv::Duration SpeedupPrice::TimeFor(std::span<const SpeedupDynamicPrice> brackets, std::int32_t cash) noexcept {
    korv::Duration prev = korv::Duration::Zero;
    for (const SpeedupDynamicPrice& bracket : brackets) {
        const std::int32_t capacity = CashFor(bracket.timeLimit - prev, bracket.timeForCash);
        if (capacity >= cash) return prev + cash * bracket.timeForCash;
        cash = korv::WrapSub(cash, capacity);
        prev = bracket.timeLimit;
    }
    return korv::Duration::Days(365);
}

}  // namespace tamrows::configs
