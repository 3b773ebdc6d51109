#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

namespace tamrows::configs {

// Whether ending an offer leaves a last chance to buy it: none, a last chance, or both kinds.
enum class LastChanceMode : std::int32_t { NoLastChance = 0, LastChance = 1, Mixed = 2 };
BOOST_DESCRIBE_ENUM(LastChanceMode, NoLastChance, LastChance, Mixed)

}  // namespace tamrows::configs
