/*
 * Stores a reference to an item or component as one 64-bit number and turns it back into the
 * loaded object. No kind marker is written: the numeric range alone separates the two, so
 * Serialize and DeserializeShared must keep the same split.
 */
#include "shared/configs/catalog/config_reference_serializers.h"

#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs {

namespace detail {
void ThrowConfigReadByValue() { throw korv::NotSupportedException("Config objects are persisted as references only"); }
}  // namespace detail

void GameItemOrComponentSerializer::Serialize(korv::BsonWriter& writer, const korv::GameItemOrComponent& value) const {
    if (const auto* item = dynamic_cast<const GameItem*>(&value)) {
        // The cast through a signed 32-bit value keeps every written item id inside the range that
        // DeserializeShared tests.
        writer.WriteInt64(static_cast<std::int32_t>(item->itemId));
    } else if (const auto* component = dynamic_cast<const GameItemComponent*>(&value)) {
        writer.WriteInt64(GameItemComponent::Pack(component));
    } else {
        throw korv::NotSupportedException("Specified method is not supported.");
    }
}

void GameItemOrComponentSerializer::DeserializeShared(const korv::BsonReader& reader,
                                                      std::shared_ptr<korv::GameItemOrComponent>& current, bool) const {
    if (reader.CurrentType() == BSON_TYPE_NULL) {
        current = nullptr;
        return;
    }
    const std::int64_t value = reader.ReadInt64();
    // For example, 2147483647 is looked up as an item, while 2147483648 goes to Unpack as a
    // component. The 0 written for null also takes the item branch.
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        current = GameData::Get<korv::GameItemOrComponent>(static_cast<korv::ItemId>(value), false);
    } else {
        current = GameItemComponent::Unpack(value);
    }
}

void GameItemOrComponentSerializer::Register() {
    korv::Serialization::AddSerializer<korv::GameItemOrComponent>(std::make_shared<GameItemOrComponentSerializer>());
}

}  // namespace tamrows::configs
