#pragma once

#include <cstddef>

namespace korv {

// Bounds on the BSON the serializer reads and writes. Bodies arrive from clients, so reading checks
// them before walking a document; writing checks the depth so a cyclic object graph fails cleanly.
struct BsonLimits {
    // The largest document accepted for reading (the BSON format's own 16 MiB limit).
    static constexpr std::size_t MaxDocumentSize = 16 * 1024 * 1024;
    // The deepest nesting of documents and arrays, the top-level document counting as 1.
    static constexpr int MaxDepth = 100;
};

}  // namespace korv
