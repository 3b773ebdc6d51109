#include "shared/economy/item_stack_serializer.h"

#include <memory>

#include "shared/framework/serialization/serialization.h"

namespace tamrows {

using configs::ItemStack;

namespace {
void WriteIfSet(korv::BsonWriter& writer, const char* name, std::int32_t value) {
    if (value == 0) return;
    writer.WriteName(name);
    writer.WriteInt32(value);
}
}  // namespace

void ItemStackSerializer::Serialize(korv::BsonWriter& writer, const ItemStack& value) const {
    writer.WriteStartDocument();
    WriteIfSet(writer, "type", static_cast<std::int32_t>(value.type));
    WriteIfSet(writer, "itemId", static_cast<std::int32_t>(value.ItemId()));
    WriteIfSet(writer, "index", value.index);
    WriteIfSet(writer, "amount", value.amount);
    writer.WriteEndDocument();
}

void ItemStackSerializer::Deserialize(const korv::BsonReader& reader, ItemStack& current, bool) const {
    current = ItemStack::None;
    korv::BsonReader fields = korv::BsonReader::Absent();
    if (!reader.EnterDocument(fields)) return;
    while (fields.Next()) {
        const std::string_view name = fields.Name();
        const auto value = static_cast<std::int32_t>(fields.ReadDoubleSafe());
        if (name == "type") {
            current.type = static_cast<configs::StackType>(value);
        } else if (name == "itemId") {
            current.SetItemId(static_cast<korv::ItemId>(value));
        } else if (name == "index") {
            current.index = value;
        } else if (name == "amount") {
            current.amount = value;
        }
    }
}

void ItemStackSerializer::Register() { korv::Serialization::AddSerializer<ItemStack>(std::make_shared<ItemStackSerializer>()); }

}  // namespace tamrows
