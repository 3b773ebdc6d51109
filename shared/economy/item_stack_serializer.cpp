/*
 * Stores an item stack as a small BSON document and reads it back. Writing drops words that are 0,
 * and reading starts from ItemStack::None and overwrites just the fields it finds, so the two
 * halves depend on each other. Fields are matched by name, so their order in the document does not
 * matter to the reader, but the four literal names must stay the same in both methods.
 */
#include "shared/economy/item_stack_serializer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows {

using configs::ItemStack;

namespace {
void WriteIfSet(korv::BsonWriter& writer, const char* name, std::int32_t value) {
    if (value == 0) return;
    writer.WriteName(name);
    writer.WriteInt32(value);
}
// The stored number as a 32-bit word: a number that is not whole or lies outside the Int32 range
// (NaN and infinities included) is a read error naming the field, not a cast out of range.
std::int32_t ReadWord(const korv::BsonReader& field, std::string_view name) {
    const double value = field.ReadDoubleSafe();
    // Written as a negated in-range test because comparisons with NaN are false, which sends NaN
    // into the error branch. 2.5 passes the range test but differs from its truncation, 2, and is
    // refused as well.
    if (!(value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) ||
        value != std::trunc(value)) {
        // The shortest text of a double takes at most 24 characters, so 32 always suffice and the
        // error code of to_chars needs no check.
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value).ptr;
        throw korv::SerializationException("ItemStack field \"" + std::string(name) + "\" holds " + std::string(text, written) +
                                           ", not a whole number in the Int32 range");
    }
    return static_cast<std::int32_t>(value);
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
    // Clears whatever the caller's object held. Without this, a field left out of the document
    // would keep its old value, and a non-document would leave the old stack in place.
    current = ItemStack::None;
    korv::BsonReader fields = korv::BsonReader::Absent();
    if (!reader.EnterDocument(fields)) return;
    while (fields.Next()) {
        const std::string_view name = fields.Name();
        if (name == "type") {
            current.type = static_cast<configs::StackType>(ReadWord(fields, name));
        } else if (name == "itemId") {
            current.SetItemId(static_cast<korv::ItemId>(ReadWord(fields, name)));
        } else if (name == "index") {
            current.index = ReadWord(fields, name);
        } else if (name == "amount") {
            current.amount = ReadWord(fields, name);
        }
    }
}

void ItemStackSerializer::Register() { korv::Serialization::AddSerializer<ItemStack>(std::make_shared<ItemStackSerializer>()); }

}  // namespace tamrows
