#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/framework/core/timestamp.h"
#include "shared/framework/extended/any_object_wrapper.h"

namespace tamrows::configs {

// One player's progress on one started expedition node, kept by the Expedition module and handed
// to the node's rules, which alone give the fields their meaning. A new record is all zero. Inside
// requests on the profile's thread.
class ExpeditionNodeProgress {
public:
    // The kind's main counter (events counted, items produced, a bit set of targets found).
    std::int32_t p = 0;
    // The kind's second counter (collected, claimed, spent).
    std::int32_t c = 0;
    // Expedition items of this producer already consumed by other nodes.
    std::int32_t eic = 0;
    // The kind's time mark, as a rule the activation time or a timer's end.
    korv::Timestamp t;
    // An optional kind-specific extra object.
    korv::AnyObjectWrapper x;

    BOOST_DESCRIBE_CLASS(ExpeditionNodeProgress, (), (p, c, eic, t, x), (), ())
};

}  // namespace tamrows::configs
