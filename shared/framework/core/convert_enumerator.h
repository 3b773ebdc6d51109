#pragma once

#include <functional>
#include <utility>

#include "shared/framework/core/enumerator.h"

namespace korv {

// An enumerator of TTo over an enumerator of TFrom, converting each element as it is read. Current
// calls convert anew on every read (nothing is cached). From is the source enumerator type, held by
// value (any type with MoveNext, Current, Reset and Dispose).
template <class TFrom, class TTo, class From = IteratorEnumerator<const TFrom*>>
struct ConvertEnumerator final : IEnumerator<TTo> {
    From from;
    std::function<TTo(TFrom)> convert;

    ConvertEnumerator(From source, std::function<TTo(TFrom)> conversion)
        : from(std::move(source)), convert(std::move(conversion)) {}

    bool MoveNext() override { return from.MoveNext(); }
    TTo Current() const override { return convert(from.Current()); }
    void Reset() override { from.Reset(); }
    void Dispose() override { from.Dispose(); }
};

}  // namespace korv
