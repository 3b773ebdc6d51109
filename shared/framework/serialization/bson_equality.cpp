/*
 * Compares stored BSON by meaning, trying cheap byte tests before walking elements. The entry
 * points reject different lengths, accept identical bytes and validate both inputs before the
 * walk. From there documents are matched by name and arrays by position, and both hand their
 * elements to the value comparison, which calls back into them for nested content. Nothing is
 * copied out of the documents: names and iterators point into their bytes, which must stay alive
 * during the call.
 */
#include "shared/framework/serialization/bson_equality.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace korv {

namespace {

bool SameBytes(const bson_t& a, const bson_t& b) {
    // The lengths are compared first, so memcmp stays within both buffers.
    return a.len == b.len && std::memcmp(bson_get_data(&a), bson_get_data(&b), a.len) == 0;
}

// The bytes of the element's value (after its name).
std::string_view ValueBytes(const bson_iter_t& iter) {
    // The range runs from the value's first byte, with any length prefix, to the start of the next
    // element.
    return {reinterpret_cast<const char*>(iter.raw) + iter.d1, iter.next_off - iter.d1};
}

bool Embedded(const bson_iter_t& iter, bson_t& out) {
    std::uint32_t length = 0;
    const std::uint8_t* data = nullptr;
    if (BSON_ITER_HOLDS_DOCUMENT(&iter)) {
        bson_iter_document(&iter, &length, &data);
    } else {
        bson_iter_array(&iter, &length, &data);
    }
    // The result is a view into the parent's bytes and needs no bson_destroy; false means the
    // nested frame is malformed.
    return data != nullptr && bson_init_static(&out, data, length);
}

}  // namespace

bool BsonDataEquals(const std::vector<std::uint8_t>* bytesA, const std::vector<std::uint8_t>* bytesB) {
    if (bytesA == nullptr || bytesB == nullptr) {
        return false;
    }
    return BsonDataEquals(std::span<const std::uint8_t>(*bytesA), std::span<const std::uint8_t>(*bytesB));
}

bool BsonDataEquals(std::span<const std::uint8_t> bytesA, std::span<const std::uint8_t> bytesB) {
    if (bytesA.size() != bytesB.size()) {
        return false;
    }
    // Identical bytes are equal without being validated; validation is needed only before the
    // element walk below.
    if (std::memcmp(bytesA.data(), bytesB.data(), bytesA.size()) == 0) {
        return true;
    }
    try {
        ValidateBsonDocument(bytesA);
        ValidateBsonDocument(bytesB);
        bson_t a;
        bson_t b;
        bson_init_static(&a, bytesA.data(), bytesA.size());
        bson_init_static(&b, bytesB.data(), bytesB.size());
        return BsonDocumentsEquals(a, b, false);
    } catch (const SerializationException&) {
        // This also covers a name repeated in the first document, which BsonDocumentsEquals
        // reports by throwing.
        return false;
    }
}

bool BsonDocumentsEquals(const bson_t& a, const bson_t& b, bool doByteCheck) {
    if (doByteCheck && SameBytes(a, b)) {
        return true;
    }
    // bson_iter_t is over-aligned; the iterators live in a vector and the map holds their indexes.
    struct Slot {
        bson_iter_t iter;
    };
    std::vector<Slot> elements;
    // Names of the first document that have no match yet. The keys are views into its bytes, and
    // the indexes stay valid while the vector grows.
    std::unordered_map<std::string_view, std::size_t> remaining;
    bson_iter_t iter;
    if (!bson_iter_init(&iter, &a)) {
        return false;
    }
    while (bson_iter_next(&iter)) {
        const std::string_view name(bson_iter_key(&iter), bson_iter_key_len(&iter));
        if (!remaining.emplace(name, elements.size()).second) {
            throw SerializationException("An element with the same key has already been added: " + std::string(name));
        }
        elements.push_back(Slot{iter});
    }
    if (!bson_iter_init(&iter, &b)) {
        return false;
    }
    while (bson_iter_next(&iter)) {
        const std::string_view name(bson_iter_key(&iter), bson_iter_key_len(&iter));
        const auto found = remaining.find(name);
        if (found == remaining.end() || !BsonValuesEqual(elements[found->second].iter, iter)) {
            return false;
        }
        // A matched name is removed, so the same name met again in the second document is not
        // found and gives false. With x, y against y, x both are removed and the map ends empty.
        remaining.erase(found);
    }
    return remaining.empty();
}

bool BsonValuesEqual(const bson_iter_t& a, const bson_iter_t& b) {
    const bson_type_t type = bson_iter_type(&a);
    // Types are never converted: an Int32 1 and an Int64 1 are unequal.
    if (type != bson_iter_type(&b)) {
        return false;
    }
    if (type == BSON_TYPE_DOCUMENT || type == BSON_TYPE_ARRAY) {
        bson_t documentA;
        bson_t documentB;
        if (!Embedded(a, documentA) || !Embedded(b, documentB)) {
            return false;
        }
        return type == BSON_TYPE_DOCUMENT ? BsonDocumentsEquals(documentA, documentB, true)
                                          : BsonArraysEqual(documentA, documentB);
    }
    if (type == BSON_TYPE_DOUBLE) {
        const double x = bson_iter_double(&a);
        const double y = bson_iter_double(&b);
        // Compared as numbers, not bytes: 0.0 equals -0.0, and a NaN equals any other NaN, which
        // == alone would deny.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    return ValueBytes(a) == ValueBytes(b);
}

bool BsonArraysEqual(const bson_t& a, const bson_t& b) {
    if (SameBytes(a, b)) {
        return true;
    }
    bson_iter_t iterA;
    bson_iter_t iterB;
    if (!bson_iter_init(&iterA, &a) || !bson_iter_init(&iterB, &b)) {
        return false;
    }
    while (true) {
        const bool moreA = bson_iter_next(&iterA);
        const bool moreB = bson_iter_next(&iterB);
        // Both iterators advance before this test, so an array that is a prefix of the other is
        // unequal. The item names are not compared, only the order.
        if (moreA != moreB) {
            return false;
        }
        if (!moreA) {
            return true;
        }
        if (!BsonValuesEqual(iterA, iterB)) {
            return false;
        }
    }
}

}  // namespace korv
