#pragma once

// What the fuzzers of stored module records share: the quiet start of the whole shared logic, a
// read that turns the system's exceptions into false, and the check that a record read back writes
// the same bytes again.

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::fuzzing {

// Registers and initialises the whole shared logic with a logger that drops everything.
inline void StartSharedLogicQuietly() {
    korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
    tamrows::RegisterSharedLogic();
    korv::ReflectionInitialization::Initialize();
}

// Reads the bytes into the value; false when reading raised.
template <class T>
bool TryRead(std::span<const std::uint8_t> input, T& value) {
    try {
        korv::Serialization::Deserialize(input, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs a query over stored state: the system's exceptions are answers, anything else is a fault.
template <class F>
void Query(F query) {
    try {
        query();
    } catch (const std::exception&) {
    }
}

// Writes the value, reads the bytes into a fresh T and writes that: aborts unless both writes agree.
template <class T>
void RequireStableWrite(const T& value) {
    const std::vector<std::uint8_t> once = korv::Serialization::Serialize(value);
    T again;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(once), again);
    if (korv::Serialization::Serialize(again) != once) std::abort();
}

}  // namespace tamrows::fuzzing
