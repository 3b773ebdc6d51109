#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

namespace tamrows::configs {

// The relation stages of a character.
enum class MilestoneLevel : std::int32_t { Initial = 0, Familiar = 1, Buddy = 2, Friend = 3, BestFriend = 4 };
BOOST_DESCRIBE_ENUM(MilestoneLevel, Initial, Familiar, Buddy, Friend, BestFriend)

}  // namespace tamrows::configs
