#include "shared/framework/serialization/object_id.h"

#include <bson/bson.h>

#include <array>
#include <cstring>

#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/run_seed.h"

namespace korv {

ObjectId ObjectId::GenerateNewId() {
    // A seeded run takes the time from the device clock and the rest from the run's generator.
    if (RunSeed::Seeded()) {
        std::array<std::uint8_t, 12> bytes{};
        const auto seconds = static_cast<std::uint32_t>(GameClock::RealNow());
        for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(seconds >> (8 * (3 - i)));
        for (std::size_t i = 4; i < bytes.size(); i += 4) {
            const std::uint32_t value = RunSeed::Next();
            for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(value >> (8 * j));
        }
        return ObjectId(bytes);
    }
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
    // Two digits per byte from one table: the connection makes one of these texts per request.
    static constexpr auto kPairs = [] {
        constexpr char digits[] = "0123456789abcdef";
        std::array<char, 512> pairs{};
        for (std::size_t i = 0; i < 256; ++i) {
            pairs[2 * i] = digits[i >> 4];
            pairs[2 * i + 1] = digits[i & 0x0f];
        }
        return pairs;
    }();
    std::string text(2 * bytes_.size(), '0');
    char* out = text.data();
    for (const std::uint8_t byte : bytes_) {
        std::memcpy(out, &kPairs[2 * std::size_t{byte}], 2);
        out += 2;
    }
    return text;
}

}  // namespace korv
