#pragma once

#include <cstdint>

#include <boost/describe/enum.hpp>

#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// The state of a player's offer record: None 0 (no record or reset), Hidden 1 (waiting for its
// next activation), Active 2 (on sale), Ended 3 (timed out or cancelled), Completed 4 (finished by
// a purchase or a claimed reward).
enum class OfferState : std::int32_t { None = 0, Hidden = 1, Active = 2, Ended = 3, Completed = 4 };
BOOST_DESCRIBE_ENUM(OfferState, None, Hidden, Active, Ended, Completed)

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferState)
