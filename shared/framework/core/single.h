#pragma once

#include "shared/framework/core/enumerator.h"

namespace korv {

// One value presented as a sequence of one element, without allocation. The value is both the
// sequence and its own enumerator: GetEnumerator hands out a copy, so every enumeration starts from
// the state the value had when asked and leaves the value itself unchanged.
template <class T>
struct Single final : IEnumerator<T> {
    // Whether the element has already been produced.
    bool stepped = false;
    T element{};

    // A sequence of element; with none true, an empty sequence.
    explicit Single(T value, bool none = false) : stepped(none), element(std::move(value)) {}

    // A copy of this value as an enumerator.
    Single GetEnumerator() const { return *this; }

    // True once, the first time, unless made empty.
    bool MoveNext() override {
        if (stepped) {
            return false;
        }
        stepped = true;
        return true;
    }
    // The element, whatever the state.
    T Current() const override { return element; }
    // Always throws NotImplementedException.
    void Reset() override { throw NotImplementedException(); }
    void Dispose() override {}

    // Range-for support: enumerates a copy.
    auto begin() const { return EnumeratorRange<Single>(GetEnumerator()).begin(); }
    auto end() const { return typename EnumeratorRange<Single>::Sentinel{}; }
};

}  // namespace korv
