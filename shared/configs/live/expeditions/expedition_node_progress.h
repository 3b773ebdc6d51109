#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/framework/core/timestamp.h"
#include "shared/runtime/any_object_wrapper.h"
#include "shared/framework/serialization/serialization_traits.h"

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

    // The extra object as T: the held one (read from its stored form on first access), or a new T
    // stored in `x` when it holds nothing. Throws NotSupportedException when `x` holds another type.
    template <class T>
    T& GetOrCreateExtra() {
        return x.GetOrCreateNew<T>();
    }
    // False with `value` the default of T when `x` holds nothing; otherwise the wrapper's typed read
    // (true with the value).
    template <class T>
    bool TryGetExtra(T& value) {
        return x.TryGet(value);
    }
    // The value TryGetExtra gives, or the default of T.
    template <class T>
    T GetExtraOrDefault() {
        return x.GetOrDefault<T>();
    }

    BOOST_DESCRIBE_CLASS(ExpeditionNodeProgress, (), (p, c, eic, t, x), (), ())
};

}  // namespace tamrows::configs

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::ExpeditionNodeProgress)
