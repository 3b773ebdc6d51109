#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

namespace tamrows {

// The player's store as bit values, so that configs can hold sets of stores; tested with a
// bitwise and. A profile may hold 0 or a combination.
enum class PlatformStore : std::int32_t {
    AppGallery = 1,
    Amazon = 2,
    GooglePlay = 4,
    AppStore = 8,
    WindowsStore = 16,
    ChineseAppStore = 32,
    Samsung = 64,
};
BOOST_DESCRIBE_ENUM(PlatformStore, AppGallery, Amazon, GooglePlay, AppStore, WindowsStore, ChineseAppStore, Samsung)

}  // namespace tamrows
