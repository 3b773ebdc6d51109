#pragma once

#include <cstdint>

#include "shared/framework/core/duration.h"
#include "shared/framework/core/profile_day.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serializer.h"

namespace korv {

namespace detail {

// A time value holding one 32-bit field: written as an Int32, left out when 0, read back from an
// Int32 (an absent member reads as 0; another stored type raises the reader's type error).
template <class T, std::int32_t T::*Field>
struct Int32FieldCodec {
    static bool ShouldSerialize(const T& value) { return value.*Field != 0; }
    static void Serialize(BsonWriter& writer, const T& value) { writer.WriteInt32(value.*Field); }
    static void Deserialize(const BsonReader& reader, T& current, bool) { current.*Field = reader.ReadInt32(); }
};

}  // namespace detail

// Seconds since the epoch.
template <>
struct BsonCodec<Timestamp> : detail::Int32FieldCodec<Timestamp, &Timestamp::value> {};
// Seconds.
template <>
struct BsonCodec<Duration> : detail::Int32FieldCodec<Duration, &Duration::value> {};
// The day number.
template <>
struct BsonCodec<ProfileDay> : detail::Int32FieldCodec<ProfileDay, &ProfileDay::day> {};

}  // namespace korv
