#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <vector>

namespace korv::serialization_test {

// The bytes of a document filled by `fill` with libbson's own append calls.
template <class Fill>
std::vector<std::uint8_t> BuildBson(const Fill& fill) {
    bson_t document;
    bson_init(&document);
    fill(&document);
    const std::uint8_t* data = bson_get_data(&document);
    std::vector<std::uint8_t> bytes(data, data + document.len);
    bson_destroy(&document);
    return bytes;
}

}  // namespace korv::serialization_test
