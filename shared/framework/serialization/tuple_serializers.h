#pragma once

#include <tuple>
#include <utility>

#include "shared/framework/serialization/serializer.h"

// Value pairs and triples: a BSON array of exactly the items in order. Reading a stored array fills
// the items in order while the array has them (further items are ignored); any other stored value,
// an absent one included, leaves the current tuple unchanged.
namespace korv {

namespace detail {

template <class... T>
struct TupleCodec {
    template <class Tuple>
    static void Write(BsonWriter& writer, const Tuple& value) {
        writer.WriteStartArray();
        std::apply([&](const auto&... items) { (BsonCodec<T>::Serialize(writer, items), ...); }, value);
        writer.WriteEndArray();
    }
    template <class Tuple>
    static void Read(const BsonReader& reader, Tuple& current, bool safeMode) {
        BsonReader items;
        if (!reader.EnterArray(items)) {
            return;
        }
        std::apply([&](auto&... targets) { (ReadNext<T>(items, targets, safeMode) && ...); }, current);
    }
    template <class Item>
    static bool ReadNext(BsonReader& items, Item& target, bool safeMode) {
        if (!items.Next()) {
            return false;
        }
        BsonCodec<Item>::Deserialize(items, target, safeMode);
        return true;
    }
    static bool Available() { return (HasSerializer<T>() && ...); }
};

}  // namespace detail

template <class T1, class T2>
struct BsonCodec<std::pair<T1, T2>> {
    static bool IsAvailable() { return detail::TupleCodec<T1, T2>::Available(); }
    static bool ShouldSerialize(const std::pair<T1, T2>&) { return true; }
    static void Serialize(BsonWriter& writer, const std::pair<T1, T2>& value) {
        detail::TupleCodec<T1, T2>::Write(writer, value);
    }
    static void Deserialize(const BsonReader& reader, std::pair<T1, T2>& current, bool safeMode) {
        detail::TupleCodec<T1, T2>::Read(reader, current, safeMode);
    }
};

template <class T1, class T2, class T3>
struct BsonCodec<std::tuple<T1, T2, T3>> {
    static bool IsAvailable() { return detail::TupleCodec<T1, T2, T3>::Available(); }
    static bool ShouldSerialize(const std::tuple<T1, T2, T3>&) { return true; }
    static void Serialize(BsonWriter& writer, const std::tuple<T1, T2, T3>& value) {
        detail::TupleCodec<T1, T2, T3>::Write(writer, value);
    }
    static void Deserialize(const BsonReader& reader, std::tuple<T1, T2, T3>& current, bool safeMode) {
        detail::TupleCodec<T1, T2, T3>::Read(reader, current, safeMode);
    }
};

}  // namespace korv
