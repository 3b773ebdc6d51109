#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "shared/framework/core/enum_utils.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/collection.h"

namespace tamrows {

// One value per value of an enumeration, indexed by it: position i holds the value of the
// enumeration value whose integer is i, and there are korv::EnumUtils<TEnum>::Length() positions
// (negative values have none). Stored as a BSON array in position order; a read fits the stored
// array to the current enumeration (new positions get fresh defaults, positions past the end are
// dropped). TValue is held by value; a class value that must keep its identity across reads is a
// std::shared_ptr, and each position then gets its own object. One profile, one thread at a time.
template <class TEnum, class TValue>
class EnumArray : public korv::ISelfSerializer {
    static_assert(!std::is_same_v<TValue, bool>, "positions are handed out by reference; use std::uint8_t for flags");

public:
    // No positions until first use.
    EnumArray() = default;
    // A copy of `values`, with their length (fitted to the enumeration at the next read).
    explicit EnumArray(std::vector<TValue> values) : data(std::move(values)) {}
    ~EnumArray() override = default;

    // The position of `key`, by reference so the stored value can be changed in place. Creates the
    // positions on first use. Throws korv::IndexOutOfRangeException for a value without a position.
    TValue& operator[](TEnum key) { return At(key); }
    const TValue& operator[](TEnum key) const { return At(key); }
    // The enumeration's non-negative declared values, ascending: the positions to visit.
    static const std::vector<TEnum>& keys() { return korv::EnumUtils<TEnum>::NonNegativeValues(); }
    // The positions themselves (not a copy), created on first use.
    std::vector<TValue>& GetBackingData() { return Data(); }

    bool ShouldSerialize() const override { return true; }
    // Writes a BSON array of every position in order (creating the positions first when missing).
    void Serialize(korv::BsonWriter& writer) const override {
        writer.WriteStartArray();
        for (const TValue& value : Data()) korv::BsonCodec<TValue>::Serialize(writer, value);
        writer.WriteEndArray();
    }
    // Reads a stored array, item i over position i (held objects are filled in place), then fits
    // it to the enumeration; a stored value that is not an array gives a full array of fresh
    // defaults. On a failure the positions are left as they were (objects already filled keep
    // what they received).
    void Deserialize(const korv::BsonReader& reader) override {
        std::vector<TValue> read;
        korv::BsonReader items;
        if (reader.EnterArray(items)) {
            for (std::size_t i = 0; items.Next(); ++i) {
                TValue value = data && i < data->size() ? (*data)[i] : TValue{};
                korv::BsonCodec<TValue>::Deserialize(items, value, false);
                read.push_back(std::move(value));
            }
        }
        const auto length = static_cast<std::size_t>(korv::EnumUtils<TEnum>::Length());
        const std::size_t kept = std::min(read.size(), length);
        read.resize(kept);
        for (std::size_t i = kept; i < length; ++i) read.push_back(Default());
        data = std::move(read);
    }

protected:
    // The value of a fresh position: a new object for a std::shared_ptr value, else the
    // value-initialised TValue.
    virtual TValue Default() const {
        if constexpr (detail::IsSharedPointer<TValue>::value) {
            return korv::New<typename TValue::element_type>::CreateShared();
        } else {
            return korv::New<TValue>::Create();
        }
    }

private:
    std::vector<TValue>& Data() const {
        if (!data) {
            const std::int32_t length = korv::EnumUtils<TEnum>::Length();
            data.emplace();
            data->reserve(static_cast<std::size_t>(length));
            for (std::int32_t i = 0; i < length; ++i) data->push_back(Default());
        }
        return *data;
    }
    TValue& At(TEnum key) const {
        std::vector<TValue>& values = Data();
        const auto index = static_cast<std::int64_t>(static_cast<std::underlying_type_t<TEnum>>(key));
        if (index < 0 || index >= static_cast<std::int64_t>(values.size())) throw korv::IndexOutOfRangeException();
        return values[static_cast<std::size_t>(index)];
    }

    // Created on first use, so that a const array can still hand out its positions.
    mutable std::optional<std::vector<TValue>> data;
};

// An enum array of config items (held as shared pointers, stored by the items' serializer); a
// fresh position holds no item.
template <class TEnum, class TItem>
class EnumArrayGameItem : public EnumArray<TEnum, std::shared_ptr<TItem>> {
public:
    using EnumArray<TEnum, std::shared_ptr<TItem>>::EnumArray;

protected:
    std::shared_ptr<TItem> Default() const override { return nullptr; }
};

}  // namespace tamrows
