#pragma once

#include <cstdint>

namespace tamrows::client {

// Where a tooltip-like view sits against its target.
enum class TooltipPosition : std::int32_t {
    Top = 0,
    Left = 1,
    Right = 2,
    Bottom = 3,
    Fixed = 4,
    LeftOrRight = 5,
    Center = 6,
    TopOrBottom = 7,
};

}  // namespace tamrows::client
