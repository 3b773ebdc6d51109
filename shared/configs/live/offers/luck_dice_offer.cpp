#include "shared/configs/live/offers/luck_dice_offer.h"

namespace tamrows::configs {

namespace {

// The bit of a cell in a 32-bit mask (cell mod 32; negative cells wrap the same way).
std::uint32_t CellBit(std::int32_t cell) noexcept { return 1u << (static_cast<std::uint32_t>(cell) % 32u); }

}  // namespace

bool LuckDiceOffer::Segment::SlotHasReward(std::int32_t cell) const noexcept {
    return (static_cast<std::uint32_t>(bitmaskCellsWithRewards) & CellBit(cell)) != 0;
}

void LuckDiceOffer::Init() {
    for (Segment& segment : segments) {
        std::uint32_t mask = 0;
        for (const Slot& field : segment.fieldRewards) mask |= CellBit(field.slot);
        segment.bitmaskCellsWithRewards = static_cast<std::int32_t>(mask);
    }
    CalendarOffer::Init();
}

}  // namespace tamrows::configs
