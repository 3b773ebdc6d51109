#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/framework/serialization/serializer.h"

namespace korv {

// A type known to the registry by name: its names, a factory and its serializer.
struct SerializableType {
    std::type_index type;
    // The simple and the full C++ name (SimpleTypeName, FullTypeName).
    std::string name;
    std::string fullName;
    // Creates a new value-initialised object of the type.
    std::shared_ptr<void> (*create)() = nullptr;
    // The type's serializer (found or built); null when it has none.
    const ISerializer* (*serializer)() = nullptr;
};

namespace detail {

// The registry's storage: serializers by type and named types. Every operation takes the one
// re-entrant lock, which callers may also hold around several operations.
class SerializerRegistry {
public:
    static std::recursive_mutex& Lock();
    // The registered serializer of the type, or null.
    static ISerializer* Find(std::type_index type);
    // Registers or replaces the serializer of the type; a replaced one stays alive, since other
    // serializers may have cached it.
    static void Put(std::type_index type, std::shared_ptr<ISerializer> serializer);
    static std::vector<const ISerializer*> Snapshot();
    static void PutType(SerializableType type);
    static const SerializableType* FindType(std::type_index type);
    static const SerializableType* FindType(std::string_view fullName);
    // Logs the not-serializable warning for the type.
    static void WarnNotSerializable(const std::type_info& type);
};

}  // namespace detail
}  // namespace korv
