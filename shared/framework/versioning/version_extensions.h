#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "shared/framework/versioning/version.h"

// Reductions over sequences of versions. Elements are versions, pointers to versions or optional
// versions; absent elements (null, nullopt) are skipped.
namespace korv::VersionExtensions {

namespace detail {

template <class E>
const auto* AsPointer(const E& element) {
    if constexpr (requires { element.has_value(); *element; }) {
        return element.has_value() ? &*element : nullptr;
    } else if constexpr (std::is_pointer_v<E> || requires { element.get(); }) {
        return element ? &*element : nullptr;
    } else {
        return &element;
    }
}

template <class Range>
using ElementOf = std::remove_cvref_t<decltype(*AsPointer(*std::begin(std::declval<const Range&>())))>;

template <class Range, class Better>
std::optional<ElementOf<Range>> Reduce(const Range& versions, Better better) {
    const ElementOf<Range>* best = nullptr;
    for (const auto& element : versions) {
        const auto* version = AsPointer(element);
        if (version != nullptr && (best == nullptr || better(version->CompareTo(*best)))) {
            best = version;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return *best;
}

}  // namespace detail

// The greatest version by CompareTo (the first of equals); nullopt when there is none.
template <class Range>
auto Latest(const Range& versions) {
    return detail::Reduce(versions, [](int order) { return order > 0; });
}

// The smallest version by CompareTo (the first of equals); nullopt when there is none.
template <class Range>
auto Oldest(const Range& versions) {
    return detail::Reduce(versions, [](int order) { return order < 0; });
}

// The versions whose prefix equals prefix exactly (absent matches absent) and whose value equals
// value, in sequence order.
template <class Range, class T>
auto Filter(const Range& versions, const std::optional<std::string>& prefix, const T& value) {
    std::vector<detail::ElementOf<Range>> result;
    for (const auto& element : versions) {
        const auto* version = detail::AsPointer(element);
        if (version != nullptr && version->Prefix() == prefix && version->Value() == value) {
            result.push_back(*version);
        }
    }
    return result;
}

// One group of versions sharing value and prefix, the builds of one version across pipelines.
template <class V>
struct VersionGroup {
    std::decay_t<decltype(std::declval<V>().Value())> value;
    std::optional<std::string> prefix;
    std::vector<V> versions;
};

// The versions grouped by (value, prefix), groups in order of first appearance, each group's
// elements in sequence order.
template <class Range>
auto Group(const Range& versions) {
    using V = detail::ElementOf<Range>;
    std::vector<VersionGroup<V>> groups;
    for (const auto& element : versions) {
        const auto* version = detail::AsPointer(element);
        if (version == nullptr) {
            continue;
        }
        auto it = std::find_if(groups.begin(), groups.end(), [&](const VersionGroup<V>& group) {
            return group.value == version->Value() && group.prefix == version->Prefix();
        });
        if (it == groups.end()) {
            groups.push_back({version->Value(), version->Prefix(), {}});
            it = std::prev(groups.end());
        }
        it->versions.push_back(*version);
    }
    return groups;
}

}  // namespace korv::VersionExtensions
