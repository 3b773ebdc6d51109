#pragma once

#include <memory>
#include <span>
#include <typeindex>

#include "shared/framework/core/profile_data.h"
#include "shared/runtime/module.h"

namespace korv::detail {

// A module's BSON document, written by the serializer of its run-time class (registered with
// Serialization::RegisterType). Throws NotSupportedException when the class has none.
Bytes SerializeModule(const ModuleBase& module);

// A new module of the registered class filled from its stored document; only the persisted fields
// are read (Deserialize(SerializeMode) is the caller's). Throws SerializationException for bad
// bytes.
std::unique_ptr<ModuleBase> ReadModule(const ModuleTypeInfo& info, std::span<const std::uint8_t> bytes);

// Reads a stored document into an existing module, in place.
void PopulateModule(ModuleBase& module, std::span<const std::uint8_t> bytes);

}  // namespace korv::detail
