/*
 * Turns config item ids into text keys and back. A process-wide lookup, shared through one
 * function-local static, gets the first say on the text, and the hexadecimal form covers an id it
 * cannot name. Only that hexadecimal form is read back here, so a key text from the lookup does
 * not round-trip.
 */
#include "shared/framework/core/item_id_extensions.h"

#include <cstdint>

namespace korv::ItemIdExtensions {
namespace {

constexpr std::size_t kKeyLength = 8;

KeyTextLookup& Lookup() {
    static KeyTextLookup lookup;
    return lookup;
}

}  // namespace

void SetKeyTextLookup(KeyTextLookup lookup) { Lookup() = std::move(lookup); }

std::string ToHexKey(ItemId id) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto bits = static_cast<std::uint32_t>(id);
    std::string key(kKeyLength, '0');
    for (std::size_t i = kKeyLength; i-- > 0;) {
        key[i] = kDigits[bits & 0xFU];
        bits >>= 4;
    }
    return key;
}

std::string ToKeyString(ItemId id) {
    if (const auto& lookup = Lookup()) {
        if (auto text = lookup(id); text.has_value() && !text->empty()) {
            return *std::move(text);
        }
    }
    return ToHexKey(id);
}

ItemId ToItemId(std::string_view key) {
    if (key.size() < kKeyLength) {
        return ItemId::None;
    }
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kKeyLength; ++i) {
        const auto c = static_cast<std::uint32_t>(static_cast<unsigned char>(key[i]));
        // "A" is 65, so 65 - 55 gives 10; "0000001F" ends with 1 * 16 + 15 = 31.
        const std::uint32_t digit = c < 65U ? c - 48U : c - 55U;
        bits = (bits << 4) + digit;
    }
    return static_cast<ItemId>(static_cast<std::int32_t>(bits));
}

}  // namespace korv::ItemIdExtensions
