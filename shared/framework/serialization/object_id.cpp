#include "shared/framework/serialization/object_id.h"

#include <bson/bson.h>

#include <cstring>

namespace korv {

ObjectId ObjectId::GenerateNewId() {
    // The default context asks the process id for every id; this one takes it once, as the
    // runtime's generator does (its counter is still thread-safe).
    static bson_context_t* const context = bson_context_new(BSON_CONTEXT_THREAD_SAFE);
    bson_oid_t oid;
    bson_oid_init(&oid, context);
    std::array<std::uint8_t, 12> bytes{};
    std::memcpy(bytes.data(), oid.bytes, bytes.size());
    return ObjectId(bytes);
}

std::optional<ObjectId> ObjectId::TryParse(std::string_view text) {
    if (text.size() != 24) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 12> bytes{};
    for (std::size_t i = 0; i < 24; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        bytes[i / 2] = static_cast<std::uint8_t>(bytes[i / 2] << 4 | digit);
    }
    return ObjectId(bytes);
}

std::string ObjectId::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(24, '0');
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        text[2 * i] = kDigits[bytes_[i] >> 4];
        text[2 * i + 1] = kDigits[bytes_[i] & 0x0f];
    }
    return text;
}

}  // namespace korv
