#pragma once

// The serializers of config references inside persisted profile data. Item classes name
// GameItemSerializer and component classes GameItemComponentSerializer through their
// SerializationTraits; include this header where a persisted member holds a
// std::shared_ptr of a config class. Configs are never written by value: a reference is its id.

#include <cstdint>
#include <limits>
#include <memory>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/serializer.h"

namespace tamrows::configs {

namespace detail {
[[noreturn]] void ThrowConfigReadByValue();
}

// A reference to an item of class T as a BSON Int32 holding its itemId (0 for no item where a null
// is written, as an element of a list). Reading: a value that is
// not an Int32 is skipped and reads as null; 0 reads as null; an id without a loaded T reads as
// null in safe mode and otherwise fails with GameData's not-found error.
template <class T>
class GameItemSerializer final : public korv::Serializer<T> {
public:
    void Serialize(korv::BsonWriter& writer, const T& value) const override {
        writer.WriteInt32(static_cast<std::int32_t>(value.itemId));
    }
    // No item is the id 0 (an empty clothing slot, say).
    void SerializeNull(korv::BsonWriter& writer) const override { writer.WriteInt32(0); }
    void Deserialize(const korv::BsonReader&, T&, bool) const override { detail::ThrowConfigReadByValue(); }
    void DeserializeShared(const korv::BsonReader& reader, std::shared_ptr<T>& current, bool safeMode) const override {
        current = Read(reader, safeMode);
    }

    // The referenced item at the reader's position (see the class comment).
    static std::shared_ptr<T> Read(const korv::BsonReader& reader, bool safeMode) {
        if (reader.CurrentType() != BSON_TYPE_INT32) return nullptr;
        const auto id = static_cast<korv::ItemId>(reader.ReadInt32());
        if (id == korv::ItemId::None) return nullptr;
        if (auto item = GameData::Get<T>(id, false)) return item;
        if (safeMode || reader.IsSafeMode()) return nullptr;
        return GameData::Get<T>(id, true);
    }
};

// A reference to a component of class T as a BSON Int64 holding its packed id. Reading never fails
// for a missing config: a packed id whose container or element is gone, or whose element is not a
// T, reads as null; a BSON null reads as null.
template <class T>
class GameItemComponentSerializer final : public korv::Serializer<T> {
public:
    void Serialize(korv::BsonWriter& writer, const T& value) const override {
        writer.WriteInt64(GameItemComponent::Pack(&value));
    }
    // No component is the packed id 0.
    void SerializeNull(korv::BsonWriter& writer) const override { writer.WriteInt64(0); }
    void Deserialize(const korv::BsonReader&, T&, bool) const override { detail::ThrowConfigReadByValue(); }
    void DeserializeShared(const korv::BsonReader& reader, std::shared_ptr<T>& current, bool) const override {
        current = reader.CurrentType() == BSON_TYPE_NULL ? nullptr
                                                         : std::dynamic_pointer_cast<T>(GameItemComponent::Unpack(reader.ReadInt64()));
    }
};

// A reference to an item or a component as a BSON Int64: an item's id sign-extended, a
// component's packed id. A value that fits in 32 bits reads as an item (null when missing), any
// other as a component; so components stored this way need non-zero file ids. Writing another
// kind of object throws NotSupportedException.
class GameItemOrComponentSerializer final : public korv::Serializer<korv::GameItemOrComponent> {
public:
    void Serialize(korv::BsonWriter& writer, const korv::GameItemOrComponent& value) const override;
    // Null is the Int64 0.
    void SerializeNull(korv::BsonWriter& writer) const override { writer.WriteInt64(0); }
    void Deserialize(const korv::BsonReader&, korv::GameItemOrComponent&, bool) const override {
        detail::ThrowConfigReadByValue();
    }
    void DeserializeShared(const korv::BsonReader& reader, std::shared_ptr<korv::GameItemOrComponent>& current,
                           bool safeMode) const override;

    // Registers the serializer for GameItemOrComponent (Serialization::AddSerializer). Start-up,
    // before the first read or write of such a reference.
    static void Register();
};

}  // namespace tamrows::configs
