#pragma once

#include <memory>
#include <type_traits>

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/content/field_reader.h"

namespace engine::content::detail {

// Instantiate's copy of a read component: a default T with exactly the described fields copied,
// so a run-time field keeps its initialiser.
template <class T>
std::unique_ptr<core::Component> CopyDescribed(const core::Component& source) {
    const T& from = static_cast<const T&>(source);
    auto copy = std::make_unique<T>();
    boost::mp11::mp_for_each<boost::describe::describe_members<T, kAllMembers>>(
        [&](auto member) { (*copy).*member.pointer = from.*member.pointer; });
    return copy;
}

// Points every reference inside `value` that names an entry of the copied tree at its copy.
template <class V>
void RemapValue(V& value, const core::Component::CopyMap& map) {
    if constexpr (IsObjectRef<V>::value) {
        using Target = typename RefTarget<V>::type;
        if (auto* entry = value.Get()) {
            if (core::TableEntry* copy = map(entry)) value = dynamic_cast<Target*>(copy);
        }
    } else if constexpr (std::is_same_v<V, PersistentEvent>) {
        for (std::size_t i = 0; i < value.persistentCount(); ++i) {
            if (auto* target = value.StoredCalls()[i].target.Get()) {
                if (core::TableEntry* copy = map(target)) value.SetTarget(i, dynamic_cast<core::Component*>(copy));
            }
        }
    } else if constexpr (IsVector<V>::value) {
        for (auto& item : value) RemapValue(item, map);
    } else if constexpr (kDescribed<V> && !HasCodec<V>) {
        boost::mp11::mp_for_each<boost::describe::describe_members<V, kAllMembers>>(
            [&](auto member) { RemapValue(value.*member.pointer, map); });
    }
}

template <class T>
void RemapDescribed(core::Component& copy, const core::Component::CopyMap& map) {
    RemapValue(static_cast<T&>(copy), map);
}

}  // namespace engine::content::detail
