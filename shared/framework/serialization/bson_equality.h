#pragma once

#include <bson/bson.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace korv {

// Semantic equality of two stored documents. False when either is missing or their lengths differ
// (documents of different byte length are never equal); true when the bytes are equal; otherwise
// both are compared element by element ignoring element order (BsonDocumentsEquals). Invalid bytes
// compare unequal.
bool BsonDataEquals(const std::vector<std::uint8_t>* bytesA, const std::vector<std::uint8_t>* bytesB);
bool BsonDataEquals(std::span<const std::uint8_t> bytesA, std::span<const std::uint8_t> bytesB);

// Element-wise equality of two documents: with `doByteCheck`, equal bytes answer true at once.
// Each element of `b` must match the element of the same name of `a` (BsonValuesEqual) and every
// element of `a` must be matched; order does not matter, a name repeated in `b` makes them unequal.
// Throws SerializationException when `a` names an element twice.
bool BsonDocumentsEquals(const bson_t& a, const bson_t& b, bool doByteCheck);
// Two documents compare with BsonDocumentsEquals (byte check on), two arrays with BsonArraysEqual,
// anything else by type and value.
bool BsonValuesEqual(const bson_iter_t& a, const bson_iter_t& b);
// Equal bytes, or the items pairwise equal in order, both arrays ending together.
bool BsonArraysEqual(const bson_t& a, const bson_t& b);

}  // namespace korv
