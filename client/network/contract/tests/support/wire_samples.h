#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/framework/core/shared_message.h"

namespace quarnel::zeph::testing {

// A command answer with every field set: route, body, hashes, a two-module profile patch, an error.
std::shared_ptr<korv::SharedMessage> FullMessage();
// A profile snapshot with the given number of modules of moduleSize bytes each.
std::shared_ptr<korv::ProfileData> SampleProfile(std::size_t modules, std::size_t moduleSize);
// Deterministic bytes that compress like a BSON document: field names and noise.
std::vector<std::uint8_t> SampleBytes(std::size_t size, std::uint32_t seed = 1);

// Expects every field the wire keeps to be equal (additional info and exceptions are not sent).
void ExpectSameProfile(const korv::ProfileData& expected, const korv::ProfileData& actual);
void ExpectSameMessage(const korv::SharedMessage& expected, const korv::SharedMessage& actual);

}  // namespace quarnel::zeph::testing
